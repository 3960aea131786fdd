#pragma once

#include "core/Money.h"
#include "widgets/Form.h"

#include <memory>

class QLabel;
class QPushButton;

namespace data {
class Query;
class Session;
}

// "Expected payments": the money still to come in from printed invoices that are not
// settled. It reads only, and counts again each time it becomes the active window.
class TfmExpected : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmExpected(QWidget* parent = nullptr);
    ~TfmExpected() override;

    QLabel* lbTitle;
    QLabel* lbSumma1;
    QLabel* lbSumma2;
    QPushButton* btnStang;

    // The totals of printed, unarchived invoices without a registered payment plus the rests
    // of all printed, unarchived invoices. Credit invoices and receipts are not counted.
    core::Money ExpectedAmount();

    void FormActivate();
    void btnStangClick();

protected:
    bool event(QEvent* event) override;
    void FormClose() override;

private:
    void FormCreate();
    core::Money sumOf(const QStringList& sql, const QString& column);

    std::unique_ptr<data::Session> m_session;  // sFH
    std::unique_ptr<data::Query> m_query;      // qFH
};
