#pragma once

#include <QString>

// Fills an empty Veri.db with realistic Turkish customers in one transaction.
namespace CustomerGenerator {
void fill(const QString& veriPath, int rows);

// A folder holding Veri.db with `rows` generated customers and a fresh
// Ayar.db, made once under `root` and reused by later runs (generating a
// million customers takes a while). The data set is built in a side folder
// and renamed into place, so an interrupted run never leaves a short file.
QString cachedFolder(const QString& root, int rows);
} // namespace CustomerGenerator
