#pragma once

// The customer search dialog (TfmCustGet, "Get customer"): copies a customer into the invoice head.

#include "widgets/DbNavigator.h"
#include "widgets/Form.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace registers {
class IncrementalSearch;
}
namespace widgets {
class DbGrid;
}

// "Get customer": finds a customer while an invoice is written and copies it into the
// invoice editor's head. It lives as long as the editor, hidden between uses, and opens
// the customers each time it becomes active. It never changes a customer; new ones are
// added in the customer register it opens.
class TfmCustGet : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmCustGet(QWidget* parent = nullptr);
    ~TfmCustGet() override;

    QLabel* lbSortorder2;
    QLineEdit* edSearch;
    widgets::DbNavigator* dbnCustGet;
    QPushButton* btnNew;
    widgets::DbGrid* gdCustGet;
    QAction* mnClose;

    data::Table& table() { return *dbCustGet; }

    void FormActivate();
    void edSearchChange();
    void gdCustGetTitleClick(const QString& field);
    void gdCustGetDblClick();
    void btnNewClick();
    void dbnCustGetClick(widgets::DbNavigator::Button button);
    void mnCloseClick() { close(); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void FetchCustomer();
    void setOrder(const QString& index);

    std::unique_ptr<data::Session> sCustGet;
    std::unique_ptr<data::Table> dbCustGet;
    std::unique_ptr<registers::IncrementalSearch> m_search;
};
