/*
 * Builds the one-year values dialog: an explaining text, a year box and a Print command. Printing
 * needs a complete four-digit year and the fixed-assets window reached through fmAssets. It stores
 * that window's current asset, previews the one-year report over its assets table, and returns the
 * table to the asset shown before. The dialog then closes itself.
 */
#include "accounting/OneYear.h"

#include "accounting/YearBox.h"
#include "accounting/qrOneYear.h"
#include "contracts/Windows.h"
#include "data/Table.h"
#include "platform/Commands.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

namespace {

constexpr int ClientWidth = 360;
constexpr int ClientHeight = 130;

}  // namespace

TfmOneYear::TfmOneYear(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmOneYear"));
    setWindowTitle(QStringLiteral("One year values"));
    setHelpTopic(QStringLiteral("IDH_OneYearValues"));
    mnBack = addBackItem();
    mnPrint = menuBar()->addAction(QStringLiteral("Print"));
    mnPrint->setObjectName(QStringLiteral("mnPrint"));
    platform::connectCommand(mnPrint, &QAction::triggered, this, &TfmOneYear::mnPrintClick);
    mnHelp = addHelpItem();

    auto* text = new QLabel(QStringLiteral("This function compiles a report with depreciation and rest value for all "
                                           "your fixed assets for a selected year."),
                            panel());
    text->setObjectName(QStringLiteral("lbText"));
    text->setWordWrap(true);
    text->setGeometry(12, 8, ClientWidth - 24, 54);
    auto* yearLabel = new QLabel(QStringLiteral("Year:"), panel());
    yearLabel->setGeometry(12, 80, 40, 21);
    MaskEdit1 = new QLineEdit(panel());
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setGeometry(56, 80, 50, 21);
    yearLabel->setBuddy(MaskEdit1);
    // Runs after MaskEdit1 exists, since it sets the box's validator.
    FormCreate();
}

void TfmOneYear::FormCreate()
{
    setClientSize(ClientWidth, ClientHeight);
    MaskEdit1->setValidator(accounting::fourDigitYearValidator(MaskEdit1));
    // The box starts empty, so Print does nothing until a year is typed.
    MaskEdit1->clear();
}

void TfmOneYear::SetReportYear(TfmqrOneYear& report, int year)
{
    report.psqrlbYear->caption = MaskEdit1->text();
    report.SelectedYear = year;
}

void TfmOneYear::mnPrintClick()
{
    // Only a whole year of four digits prints; an empty or half-typed box does nothing.
    const std::optional<int> year = accounting::fourDigitYear(MaskEdit1->text());
    if (!year || !fmAssets)
        return;
    // A current asset that cannot be stored stops the printout before the table is read.
    if (!fmAssets->storeCurrentAsset())
        return;
    data::Table& assets = fmAssets->assetsTable();
    // The report walks the assets table, so the asset on show is remembered to return to after the
    // preview.
    const data::Bookmark shown = assets.bookmark();
    {
        // Scoped so the report is destroyed before the table is moved back.
        TfmqrOneYear report;
        SetReportYear(report, *year);
        report.preview(assets);
    }
    if (shown.isValid())
        assets.gotoBookmark(shown);
    close();
}
