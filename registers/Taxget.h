#pragma once

// The tax picker of the invoice editor (TfmTaxget, "Taxes"): makes the current row a tax row.

#include "widgets/Form.h"

#include <memory>

class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbGrid;
}

// The tax picker of the invoice editor: turns the editor's current row into a tax row.
// It lives as long as the editor and keeps its table and current row between uses.
class TfmTaxget : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmTaxget(QWidget* parent = nullptr);
    ~TfmTaxget() override;

    widgets::DbGrid* gdTaxes;
    QPushButton* btnClose;

    void gdTaxesDblClick();
    void btnCloseClick() { close(); }
    data::Table& table() { return *m_taxes; }

private:
    void FormCreate();
    // Writes the current tax into the editor's current row (without posting or summing).
    void TakeTax();

    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_taxes;
};
