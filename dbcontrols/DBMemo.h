#pragma once

#include "BoundWidget.h"

#include <QPlainTextEdit>

namespace dbcontrols {

// A multi-line text bound to a memo column.
class DBMemo : public BoundWidget<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

private:
    void showStored() override;
    void writePending() override;
    void selectAllText() override;

    bool m_showing = false;
};

} // namespace dbcontrols
