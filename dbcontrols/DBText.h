#pragma once

#include "FieldLink.h"

#include <QLabel>

namespace dbcontrols {

// A label showing a column of the current row.
class DBText : public QLabel, private BoundControl {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);

    void bind(data::Table* table, const QString& fieldName);

private:
    QWidget* widget() override;
    void showStored() override;
    void writePending() override {}

    FieldLink m_link;
};

} // namespace dbcontrols
