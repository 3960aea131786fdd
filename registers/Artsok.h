#pragma once

// The product search dialog (TfmArtsok, "Search for product"): copies a product into an invoice row.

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
class DbNavigator;
}  // namespace widgets

// "Search for product": finds a product while invoice rows are written and copies it into
// the invoice editor's current row. It lives as long as the editor, hidden between uses,
// and opens the products each time it becomes active. It never changes a product; new
// ones are added in the product register it opens.
class TfmArtsok : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmArtsok(QWidget* parent = nullptr);
    ~TfmArtsok() override;

    QLabel* lbSortorder2;
    QLineEdit* edSearch;
    QPushButton* btnNew;
    widgets::DbNavigator* dbnArtSok;
    widgets::DbGrid* gdArtsok;
    QAction* mnBack;

    data::Table& table() { return *dbArtsok; }

    void FormActivate();
    void edSearchChange();
    void gdArtsokTitleClick(const QString& field);
    void gdArtsokDblClick();
    void btnNewClick();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void FetchProduct();
    void setOrder(const QString& index);

    std::unique_ptr<data::Session> sArtsok;
    std::unique_ptr<data::Table> dbArtsok;
    std::unique_ptr<registers::IncrementalSearch> m_search;
};
