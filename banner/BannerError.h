#pragma once

#include <QString>

#include <stdexcept>

// A failure the user is told about in the error box.
class BannerError : public std::runtime_error
{
public:
    explicit BannerError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};
