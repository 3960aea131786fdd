#pragma once

// The invoice picker of the invoice editor (TfmGetInv, "Get invoice"): opens a saved invoice.

#include "widgets/Form.h"

class QLabel;

namespace widgets {
class DbGrid;
class DbNavigator;
}  // namespace widgets

// "Get invoice": the invoice editor's saved heads, coloured by state, from which "Open
// saved" loads one. It lives as long as the editor and shows the editor's own table.
class TfmGetInv : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmGetInv(QWidget* parent = nullptr);

    QLabel* lbNote;
    widgets::DbGrid* gdFaktsok;
    widgets::DbNavigator* dbnFaktsok;

    void gdFaktsokTitleClick(const QString& field);
    void gdFaktsokDblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void FormClose() override;
};
