/*
 * Creates a SQLite file with one table, fills it with a row per given name and opens a data::Table
 * on it. The constructor does all of this in order: the rows go in over a short-lived connection
 * of their own, then the columns are described to the data::Table and it is opened. A test works
 * on the public table member and needs no setup call of its own.
 */
#pragma once

#include "Table.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A small table in a fresh folder: Isim (10 characters), Tutar (amount),
// Sayi (number), Aktif (boolean), Dogum (10 characters), Not (memo), and the
// calculated Fark = Tutar - Sayi.
class TestTable {
public:
    explicit TestTable(const QStringList& names)
    {
        const QString path = m_dir.filePath(QStringLiteral("t.db"));
        {
            // The inner block ends the life of db and query before removeDatabase(), since Qt
            // wants no handle on a connection that is being removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery query(db);
            query.exec(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY AUTOINCREMENT, Isim TEXT, Tutar REAL,"
                                      " Sayi REAL, Aktif INTEGER, Dogum TEXT, \"Not\" TEXT)"));
            for (const QString& name : names) {
                // Aktif and Not are left out, so they start as NULL; the other values are the same
                // for each name.
                query.prepare(
                    QStringLiteral("INSERT INTO T (Isim, Tutar, Sayi, Dogum) VALUES (?, 1234.5, 2000, '15.04.1975')"));
                query.addBindValue(name);
                query.exec();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        using data::FieldKind;
        table = std::make_unique<data::Table>(path, QStringLiteral("T"),
                                              QList<data::FieldDef> {{QStringLiteral("Id"), FieldKind::AutoInc},
                                                                     {QStringLiteral("Isim"), FieldKind::String, 10},
                                                                     {QStringLiteral("Tutar"), FieldKind::Currency},
                                                                     {QStringLiteral("Sayi"), FieldKind::Float},
                                                                     {QStringLiteral("Aktif"), FieldKind::Boolean},
                                                                     {QStringLiteral("Dogum"), FieldKind::String, 10},
                                                                     {QStringLiteral("Not"), FieldKind::Memo},
                                                                     {QStringLiteral("Fark"), FieldKind::Calculated}},
                                              QStringLiteral("Isim"));
        // Set before open(), so the calculation is in place when rows are first read: 1234.5 -
        // 2000 gives a Fark of -765.5.
        table->setCalcFields([](data::Table& t) {
            t.setAsFloat(QStringLiteral("Fark"),
                         t.asFloat(QStringLiteral("Tutar")) - t.asFloat(QStringLiteral("Sayi")));
        });
        table->open();
    }

    std::unique_ptr<data::Table> table;

private:
    QTemporaryDir m_dir;
};
