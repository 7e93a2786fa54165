#pragma once

#include <QString>

// What the programs say about a server, its set-up, the move onto it and the
// export, worded in one place: every sentence is Turkish, and the engine's
// own words (libpq's, SQLite's) follow it where they help.
namespace support::Messages {

// ---- a server and its address ----
QString addressUnreadable(const QString& engineWords);
QString addressHoldsPassword();
QString connectionFileHoldsPassword(const QString& path);
QString cannotReach(const QString& server, const QString& engineWords);
QString cannotOpen(const QString& server, const QString& engineWords);
QString connectionLost(const QString& engineWords);
QString noAnswerInTime();
QString otherMajorVersion(int major, int supported);
QString passwordNotFound(const QString& server, const QString& user, const QString& passwordFile);

// ---- a password asked on the terminal ----
QString passwordPrompt(const QString& server);
QString rememberPasswordQuestion(const QString& passwordFile);
QString passwordWithoutTerminal(const QString& server, const QString& passwordFile);

// ---- BriloProKur ----
QString setupUsage();
QString alreadyExists(const QString& path);
QString cannotCreateFile(const QString& path, const QString& engineWords);
QString createdFiles(const QString& veri, const QString& ayar, const QString& folder);
QString cannotSetUp(const QString& server, const QString& cause);
QString tableAlreadyExists(const QString& table);
QString createdOnServer(const QString& server, const QString& folder);
QString tableMissing(const QString& table);
QString tableRightsMissing(const QString& table, const QString& user, const QString& rights);
QString cannotJoin(const QString& server, const QString& cause);
QString joined(const QString& server, const QString& folder);
QString replacedConnection(const QString& path, const QString& previous);

// ---- the move onto a server ----
QString rowsOnBothSides(const QString& table, qint64 inFile, qint64 onServer);
QString tableDiffers(const QString& table);
QString checksumFailed();
QString noPrimaryKey(const QString& table);
// One value the server cannot hold as it stands: where it is, and why.
QString unfitValue(const QString& row, const QString& column, const QString& stored, const QString& reason);
QString unfitValuesRefused(qsizetype count, const QString& list);
QString mendedValues(qsizetype count, const QString& list);
QString customerRow(qint64 id);
QString settingsRow(qint64 place);
QString notANumber();
QString notUtf8();
QString notADate();
QString notAFlag();
QString longerThan(int characters);
QString emptied();

// ---- BriloProAktar ----
QString exportUsage();
QString exportRefused(const QString& target, const QString& reason);
QString isDataFile(const QString& name);
QString isInBackupFolder(const QString& folder);
QString isNotRegularFile();
QString isReadOnly();
QString cannotWrite(const QString& target, const QString& engineWords);
QString cannotOpenTable(const QString& location, const QString& engineWords);
QString cannotRead(const QString& location, const QString& engineWords);
QString exportMended(qint64 customers, qint64 fields);

} // namespace support::Messages
