#pragma once

#include <QByteArray>

#include <vector>

// A megabyte of bytes that make no settings file, in three shapes that
// stress a reader differently: any bytes, one endless line, and short lines
// of bytes above ASCII only (what an encoding guess chews on most).
struct GarbageFile {
    const char* name;
    QByteArray bytes;
};

std::vector<GarbageFile> garbageFiles();
