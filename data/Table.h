#pragma once

#include "DataLink.h"
#include "DatabaseError.h"
#include "FieldDef.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace data {

class TableCursor;
class TableSource;

// One table of a SQLite file or a PostgreSQL server, seen as a desktop table
// component: a cursor on a current row, the browsing / editing / inserting
// states with their events, a prefix filter on one string column, and bound
// controls (DataLink) that follow the current row.
//
// Only the row ids and the filter column are held for every row; all other
// columns are read for the current row when it becomes current (memos and
// blobs included), and a column read while walking the rows with controls
// suspended is fetched in blocks, so that a scan costs about one pass over
// that column.
//
// Changes other programs commit to the stored rows are taken in by
// themselves while an event loop runs: rows come into the list and leave it,
// and the current card shows what is stored, except while a row is edited.
//
// Every failure throws DatabaseError with a message fit for the user.
class Table : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    // fileName: opened as is (relative names from the working directory).
    // tableName: the SQL table inside that file.
    // fields: the stored columns in stored order, then calculated ones.
    // filterField: the string column whose values are held in memory and
    // matched by the filter (empty: no filter support, nothing held).
    Table(QString fileName, QString tableName, QList<FieldDef> fields, QString filterField = {},
          QObject* parent = nullptr);
    // The same on a file or a server.
    Table(const TableSource& source, QString tableName, QList<FieldDef> fields, QString filterField = {},
          QObject* parent = nullptr);
    ~Table() override;

    // Opens the file and positions on the first row. Never creates a file or
    // a table: a missing file, a file that is not a database, or a table
    // without the expected columns throws, and leaves the file untouched.
    void open();
    void close();
    bool isOpen() const;
    const TableSource& source() const;
    // What the user is to be told, in Turkish, while changes made elsewhere
    // cannot be heard of as they come (noticeChanged), or of a change the
    // file or server needed when it opened (a server's table given a
    // column); or nothing.
    QString notice() const;

    // With this on (before open), a large table opens on its first rows, the
    // first of them current, and the rest of the list is read beside the
    // program while an event loop runs; listCompleted is emitted when the
    // whole list has come. An action that reaches past the rows read so far
    // waits for the rest and takes it in first: a filter set or turned on,
    // Next on the last row read, moveTo past them, append, forEachText. Last
    // does not wait: it reads the last rows in place of the first ones (a
    // First, or a Prior from the first of them, then waits for the rest).
    // The read of the rest begins once the event loop runs.
    // Until then recordCount and the grid count the rows read. Saves and
    // deletes are kept in the whole list when it comes; it is taken in
    // between edits, and changes other programs make wait for it. Off by
    // default: open returns with the whole list.
    void setListReadBeside(bool on);
    // Whether every stored row is in the list (always, with the setting off).
    bool listComplete() const;
    // Whether the rows read so far reach the last stored row: the whole list,
    // or the last rows, read first for a Last while the list was coming
    // (they stand in the first rows' place until the whole list has come).
    bool listReachesEnd() const;
    // Takes in the whole list now, waiting for its read, for a view that
    // reaches the end of the rows read first. Nothing while a row is edited.
    void completeList();

    const QList<FieldDef>& fields() const;
    const FieldDef& field(const QString& name) const; // throws for an unknown name
    QString fileName() const; // the file's path, or the server's address

    State state() const;
    bool isEditing() const; // Edit or Insert
    bool modified() const; // the pending row differs from what is stored

    // Calculated fields: called whenever a record buffer is filled and again
    // whenever a stored column of the current row changes while editing.
    void setCalcFields(std::function<void(Table&)> callback);

    // Today's date, for the century of a date typed with a two-digit year
    // (default: the system clock).
    void setClock(std::function<QDate()> today);

    // ---- navigation over the visible rows (the filter applies) ----
    // Every move first settles a pending edit: the bound controls write their
    // text, then a modified row is posted (afterPost) and an unmodified one
    // cancelled (afterCancel). If that post throws, the row does not move.
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int visibleIndex); // 0-based position among the visible rows
    bool eof() const; // a Next found no further row (or the table is empty)
    bool bof() const;

    int recordCount() const; // visible stored rows (an unsaved new row not counted)
    int recNo() const; // 1-based position of the current row; -1 for an unsaved new row
    bool isEmpty() const; // no visible row and no new row

    // For a grid: the rows it lists are the visible stored rows plus, while
    // inserting, the unsaved new row at its place.
    int viewRowCount() const;
    int viewCurrentRow() const; // -1 when there is no row
    QString viewFilterFieldText(int viewRow) const; // text of the filter column of that row

    // ---- editing ----
    void append(); // new row at the end, current, state Insert, afterInsert
    void insert(); // new row before the current one, current, state Insert, afterInsert
    // Edit state and afterEdit; with no visible row it inserts instead
    // (afterInsert); while already editing or inserting it does nothing.
    void edit();
    // Stores the pending row (one committed, synced transaction), afterPost;
    // throws outside Edit / Insert; on failure stays in Edit / Insert. Only
    // the columns the user changed are written, and only if each still holds
    // what the edit started from: otherwise RowConflict, nothing written.
    // Changes made elsewhere to the other columns are kept, and the row
    // shows them after the post.
    void post();
    void flush(); // makes everything written so far durable on disk
    void cancel(); // drops the pending row, afterCancel; nothing outside Edit / Insert
    // Delete: in Insert cancels (afterCancel); in Edit deletes the stored row
    // without post or cancel; otherwise deletes the current row. The row after
    // it becomes current (the new last one when the last was deleted); then
    // afterDelete and afterScroll. Throws when there is no visible row. A row
    // changed elsewhere since the card showed it throws RowConflict and is
    // kept (while browsing, the card then shows it as stored now); a row
    // already deleted elsewhere just leaves the list.
    void remove();

    // ---- after a RowConflict ----
    // Changed elsewhere: posts the pending row over the values the conflict
    // found stored; a change made elsewhere since then throws again.
    void postOver();
    // Changed elsewhere: drops the pending changes (afterCancel), and the row
    // shows what is stored now (a row gone meanwhile leaves the list).
    void cancelToStored();
    // Deleted elsewhere: stores the pending row, every value of it, as a new
    // row, which becomes current (afterPost).
    void postAsNew();
    // Deleted elsewhere: drops the pending row; it leaves the list as a
    // deleted one does (afterDelete, afterScroll).
    void dropGone();
    // Changed elsewhere: deletes the current row whatever it holds now.
    void removeAnyway();

    // ---- fields of the current row ----
    bool isNull(const QString& field) const;
    QString asString(const QString& field) const; // numbers in the locale format of LocaleFormats
    double asFloat(const QString& field) const; // empty = 0; a non-number string throws
    bool asBoolean(const QString& field) const; // empty = false
    QByteArray asBlob(const QString& field) const;
    qint64 blobSize(const QString& field) const; // 0 = empty

    // Calls visit(position, text) for every visible row, in order, with the
    // stored UTF-8 text of the string column `field` (empty for NULL), read in one
    // pass over the column; the cursor stays where it is and a pending edit
    // is not seen. Something visit throws ends the read and is thrown on.
    void forEachText(const QString& field, const std::function<void(int position, QUtf8StringView text)>& visit);
    // The same for every stored row, by id in id order, whether or not the
    // list read beside the program has come (the filter takes no part).
    void forEachStoredText(const QString& field, const std::function<void(qint64 id, QUtf8StringView text)>& visit);
    // The stored values of the row with that id, one per field named, in
    // that order, read now; empty when no row has the id.
    QList<QVariant> storedValues(qint64 id, const QStringList& fields);
    // Writes need Edit / Insert (a write in Browse enters Edit first when
    // auto-edit is on, else throws). A write of the value the row already
    // holds (empty text and an empty value alike) changes nothing: no Edit,
    // no modification, no event. A string column keeps at most its size
    // in characters; a number column parses the text with the locale and
    // throws "'%s', '%s' alanı için geçerli bir sayı değil";
    // empty text stores an empty value.
    void setAsString(const QString& field, const QString& text);
    void setAsFloat(const QString& field, double value);
    void setAsBoolean(const QString& field, bool value);
    void setNull(const QString& field);
    void setBlob(const QString& field, const QByteArray& bytes);
    void loadBlobFromFile(const QString& field, const QString& path); // "Cannot open file %s"
    void clearBlob(const QString& field);

    // Typing into a bound control enters Edit by itself when this is on (default on).
    void setAutoEdit(bool on);
    bool autoEdit() const;

    // ---- filter ----
    // Expression of the form [Field]='text*' (quotes doubled inside): the rows
    // whose filter column begins with text, compared without regard to case
    // by Turkish rules. Evaluated in memory, never handed to SQL as text.
    // Setting either the text or the flag settles a pending edit as a move
    // does, then makes the first visible row current.
    void setFilter(const QString& expression);
    QString filter() const;
    void setFiltered(bool on);
    bool filtered() const;

    // ---- bound controls ----
    void disableControls(); // nests; while suspended, links are not told of moves
    void enableControls(); // when the count returns to 0, links refresh
    bool controlsDisabled() const;
    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    // Asks every link to write its pending text into the row (may throw).
    void updateRecord();

signals:
    void afterInsert();
    void afterEdit();
    void afterPost();
    void afterCancel();
    void afterDelete();
    void afterScroll();
    // The list of visible rows changed (filter, post of a new row, delete,
    // insert, cancel of a new row): a grid resets from viewRowCount().
    void rowsChanged();
    // The current row or its values changed (also state changes); bound
    // controls refresh from it unless controls are suspended.
    void currentChanged();
    // A change another program made, one visible row at a time (never while
    // a row is edited or the controls are suspended): a row about to join the
    // visible ones at viewRow, and joined; about to leave them, and left; a
    // row whose filter text changed. currentChanged follows the last of them.
    void rowAboutToBeInserted(int viewRow);
    void rowInserted();
    void rowAboutToBeRemoved(int viewRow);
    void rowRemoved();
    void rowTextChanged(int viewRow);
    // The list read beside the program has come (setListReadBeside); the
    // rows were reset (rowsChanged) and the current row kept.
    void listCompleted();
    // notice() changed.
    void noticeChanged();

private:
    std::unique_ptr<TableCursor> m;
};

} // namespace data
