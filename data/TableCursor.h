#pragma once

#include "BoundLinks.h"
#include "ChangeWatch.h"
#include "ColumnBlocks.h"
#include "FieldSet.h"
#include "ListReadBeside.h"
#include "RecordBuffer.h"
#include "RowConflict.h"
#include "RowIndex.h"
#include "Table.h"
#include "TableSource.h"
#include "TableStore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {

// What a Table does, by column index: the cursor over the visible rows, the
// states Browse / Edit / Insert and the moves between them, the values of the
// current row and who hears of a change. Table is its face by column name.
//
// The parts below hold the rest: the file or server (TableStore), the rows and the
// filter (RowIndex), the values of the current row (RecordBuffer), block
// reads while walking (ColumnBlocks) and the bound controls (BoundLinks).
class TableCursor {
public:
    using State = Table::State;

    // `table` is the face whose signals are emitted and which the calculated
    // fields' callback is given.
    TableCursor(Table& table, TableSource source, QString tableName, QList<FieldDef> fields,
                const QString& filterField);

    void open();
    void close();
    void requireOpen() const; // throws on a closed table
    const FieldSet& fields() const { return m_fields; }
    const TableSource& source() const { return m_source; }
    QString notice() const
    {
        return !m_watchNotice.isEmpty() ? m_watchNotice : m_stored ? m_stored->notice() : QString();
    }
    State state() const { return m_state; }
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool modified() const { return m_buffer.modified(); }
    void setCalcFields(std::function<void(Table&)> callback) { m_calc = std::move(callback); }
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }
    QDate today() const { return m_today(); }
    void setListReadBeside(bool on) { m_listBeside = on; }
    bool listComplete() const { return m_listComplete; }
    bool listReachesEnd() const { return m_listComplete || m_listFromEnd; }
    void completeList();
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }

    // ---- moves ----
    enum class Move { First, Next, Prior, Last };
    void move(Move move);
    void moveTo(int visibleIndex);
    bool eof() const { return m_eof || count() == 0; }
    bool bof() const { return m_bof || count() == 0; }
    int count() const { return m_rows.count(); }
    // The visible stored rows, and the unsaved new row while inserting.
    int viewRowCount() const { return count() + (m_state == State::Insert ? 1 : 0); }
    int position() const { return m_cur; }
    int insertPosition() const { return m_insertPos; }
    QString filterTextAt(int viewRow) const;

    // ---- editing ----
    void startInsert(int position); // -1: at the end
    void edit();
    void post();
    void cancel();
    void remove();
    // The ways on after a RowConflict (see Table).
    void postOver();
    void cancelToStored();
    void postAsNew();
    void dropGone();
    void removeAnyway();

    // ---- values of the current row ----
    const QVariant& value(int field);
    void setValue(int field, const QVariant& newValue);
    // Every visible row's stored text of a string column (see Table).
    void eachText(int field, const ColumnBlocks::TextVisit& visit);
    // Every stored row's text of a string column, and one stored row (see Table).
    void eachStoredText(int field, const ColumnBlocks::StoredTextVisit& visit);
    QList<QVariant> storedValues(qint64 id);

    // ---- filter ----
    void setFilter(const QString& expression);
    const QString& filter() const { return m_filterExpression; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // ---- bound controls ----
    BoundLinks& links() { return m_links; }
    void enableControls();
    void updateRecord();

private:
    // ---- the list read beside the program ----
    void beginListRead();
    void readLastRows();
    bool reachesPastRowsRead(Move move) const;
    void listRead(std::unique_ptr<RowIndex> rows);
    void takeInList();

    // ---- changes made elsewhere ----
    // They wait while the row is edited or the controls are suspended (a
    // walk over the rows), and are taken in when that ends.
    void startWatching();
    void changedElsewhere();
    void catchUpElsewhere();
    void catchUpLater();
    void takeInElsewhere(const std::vector<StoredSpan>& spans);
    void followCurrentRow(qint64 formerId);

    qint64 currentId() const { return m_cur < 0 ? -1 : m_rows.idAt(m_cur); }
    void requireEditing() const;

    void runCalc();
    void loadRow();
    const QVariant& filterText();
    void forgetCachedValues();

    void settle();
    void doPost();
    qint64 insertPending();
    void listNewRow(qint64 id, int returnPos);
    void endPost(bool rowsChanged);
    void removeCurrent(bool guarded);
    void takeOffList();
    void showStoredRow();
    QString rowName() const;
    QList<RowConflict::ChangedField> changedFields(const std::vector<int>& fields, const QList<QVariant>& stored) const;
    void stepTo(int pos);
    void showRows();

    Table& m_table;
    const TableSource m_source;
    const QString m_tableName;
    const FieldSet m_fields;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };

    std::unique_ptr<TableStore> m_stored;
    RowIndex m_rows;
    QString m_filterExpression;
    std::optional<FilterRule> m_rule;
    bool m_filtered = false;
    // What the list last showed (no rule: every row), to tell it only of a change.
    bool m_rowsShown = false;
    std::optional<FilterRule> m_shownRule;

    State m_state = State::Inactive;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_insertPos = -1; // view position of the unsaved new row
    int m_returnPos = -1; // where a cancelled new row leaves the cursor

    RecordBuffer m_buffer;
    bool m_inCalc = false;
    std::function<void(Table&)> m_calc;

    ColumnBlocks m_blocks;
    // The filter column's text of one stored row, kept so that reading it
    // again (a card, a reminder) does not decode it again.
    qint64 m_filterValueId = -1;
    QVariant m_filterValue;

    BoundLinks m_links;
    bool m_autoEdit = true;

    bool m_listBeside = false;
    bool m_listComplete = true;
    bool m_listFromEnd = false; // the rows read so far are the last ones, not the first
    std::unique_ptr<ListReadBeside> m_listRead;
    std::unique_ptr<RowIndex> m_listReady; // read, waiting for an edit to end

    std::unique_ptr<ChangeWatch> m_watch;
    bool m_changesWaiting = false;
    QString m_watchNotice;
};

} // namespace data
