#pragma once

#include "TableStore.h"

struct pg_result;

namespace data {

// The rows of one statement's result from the server, in its text form.
class PgResult final : public RowReader {
public:
    PgResult() = default;
    explicit PgResult(pg_result* result) : m_result(result) {}
    ~PgResult() override;
    PgResult(PgResult&& other) noexcept;
    PgResult& operator=(PgResult&& other) noexcept;

    bool step() override;
    // Row `row` (0-based, below rowCount()) becomes the current one.
    void seek(int row) { m_row = row; }
    void reset() override; // lets go of the rows
    qint64 id(int column) const override;
    bool isNull(int column) const override;
    const char* text(int column) const override;
    int bytes(int column) const override;
    QVariant value(int column, FieldKind kind) const override;

    pg_result* handle() const { return m_result; }
    int rowCount() const;
    // How many rows an INSERT, UPDATE or DELETE touched.
    qint64 rowsTouched() const;

private:
    pg_result* m_result = nullptr;
    int m_row = -1;
};

} // namespace data
