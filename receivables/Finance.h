#pragma once

// The finance charging window (TfmFinance, "Finance charging"): interest invoices for late payments.

#include "core/Money.h"
#include "data/DataSet.h"
#include "widgets/Form.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Query;
class Session;
}  // namespace data
namespace widgets {
class DbEdit;
class DbGrid;
}  // namespace widgets

// The interest of a late invoice: simple interest at `ratePercent` a year over a 360-day
// year on the whole total for the days of delay, kept to four decimals (a tie to even).
core::Money financeInterest(core::Money total, int delayDays, double ratePercent);

// "Finance charging": the invoices paid late in full whose interest is worth charging. For
// the chosen one it writes an interest invoice through the invoice editor and records the
// interest on the late invoice, or records that it was waived ("Skip").
class TfmFinance : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmFinance(QWidget* parent = nullptr);
    ~TfmFinance() override;

    widgets::DbGrid* gdInv;
    widgets::DbEdit* dbedInvoiceNo;
    widgets::DbEdit* dbedTotal;
    widgets::DbEdit* dbedDue;
    widgets::DbEdit* dbedPaid;
    widgets::DbEdit* dbedDelay;
    QLineEdit* edInterest;
    QLineEdit* edInvCharge;
    QLineEdit* edToInvoice;
    QPushButton* btnSkip;
    QPushButton* btnPrint;

    void btnSkipClick();
    void btnPrintClick();
    void LoadChargeableInvoices();
    void qInvAfterScroll();

    // What the settings said when the window opened; nothing when one could not be read.
    bool settingsRead() const { return m_settingsRead; }
    core::Money interest() const { return m_interest; }
    data::Query& chargeable() { return *m_qInv; }

protected:
    void FormClose() override;

private:
    void FormCreate();
    bool readSettings();
    void PrepareFinanceInvoice();
    void setInterestCharged(const std::optional<core::Money>& amount);

    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Query> m_qInv;
    QString m_password;
    bool m_settingsRead = false;
    double m_rate = 0;
    core::Money m_invoiceCharge;
    core::Money m_threshold;
    int m_terms = 0;
    core::Money m_interest;
    QString m_number;  // the current invoice's number
    data::DataSet::Subscription m_scrolled;
};
