#pragma once

// The expected payments window (TfmExpected, "Expected payments"): money still to come in.

#include "core/Money.h"
#include "widgets/Form.h"

#include "data/Session.h"

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace data {
class Query;
}

// "Expected payments": the money still to come in from printed invoices that are not
// settled. It reads only; it counts when it opens and again when it becomes the active
// window after the invoices have changed.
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
    // A number that changes whenever another connection has changed the invoices.
    std::int64_t invoicesVersion();

    std::unique_ptr<data::Session> m_session;           // sFH
    std::unique_ptr<data::Query> m_query;               // qFH
    std::vector<data::Session::Attachment> m_invoices;  // kept, so their version can be compared
    std::optional<std::int64_t> m_countedVersion;       // of the invoices last counted
    bool m_counting = false;
};
