/*
 * Hands control to the application object, whose run() result becomes the exit status.
 */
#include "Application.h"

int main(int argc, char* argv[])
{
    customer::Application app(argc, argv);
    return app.run();
}
