#pragma once

// The transaction entry window (TfmAccounting, "Enter transactions"): the cash book.

#include "accounting/DeferredFocus.h"
#include "contracts/Windows.h"
#include "core/Date.h"
#include "core/Money.h"
#include "data/DataSet.h"
#include "widgets/Form.h"

#include <QColor>

#include <memory>

class QAction;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbEdit;
class DbGrid;
}  // namespace widgets

// "Enter transactions": the cash book, one row of Notes per transaction with its date,
// text, group and amount. Within a date the transactions carry a running number
// ("IntraDay") in the order of entry. The boxes are usable from "Add", "Edit" or "Split"
// until the amount box is left; a transaction takes the code "I" or "E" from the type of
// its group. Rows left without text, group or amount do not survive the closing.
class TfmAccounting : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmAccounting(QWidget* parent = nullptr);
    ~TfmAccounting() override;

    QLineEdit* edDatum;
    widgets::DbEdit* dbedNotering;
    widgets::DbEdit* dbedGrupp;
    widgets::DbEdit* dbedGruppnamn;
    widgets::DbEdit* dbedSumma;
    QPushButton* btnLaggTill;
    QPushButton* btnAndra;
    QPushButton* btnRadera;
    QPushButton* btnVisa;
    QPushButton* btnDela;
    widgets::DbGrid* gdNoteringar;
    QAction* mnAter;
    QAction* Hjlp1;
    QAction* mnCsvExport;

    data::Table& table() { return *dbNoteringar; }
    // The colour a transaction is listed in, by its type code.
    static QColor rowColour(const QString& typeCode);

    // On the latest transaction, its date in the date box, the focus on "Add".
    void FormActivate();
    void btnLaggTillClick();
    void btnAndraClick();
    void btnRaderaClick();
    void btnVisaClick();
    void btnDelaClick();
    // Writes the transactions of a period the user gives, with their group names, into a
    // CSV file.
    void mnCsvExportClick();
    void gdNoteringarCellClick();
    void edDatumExit();
    void dbedGruppExit();
    void dbedSummaExit();

    // Writes a group chosen in the picker into the Group box and saves the transaction being
    // entered with it (a refresh of the transactions).
    void groupChosen(const QString& groupNumber);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void FormClose() override;

private:
    void FormCreate();
    void layOut();
    void dbNoteringarAfterScroll();
    // "+" and "-" move the row's date a day once a whole date is in the box; true when taken.
    bool edDatumKeyPress(QKeyEvent* event);
    void dbedGruppKeyDown(QKeyEvent* event);
    void setBoxesEnabled(bool enabled);
    void commitEdits();
    void showPicker(bool modal);
    // The group name box follows the group typed or chosen before the row is saved.
    void showGroupName();

    int LastIntraDay(core::Date date);
    void ShiftIntraDays(int intraDay, core::Date date);
    bool GroupExists(int groupNumber);
    void ApplyGroupType(int groupNumber);
    void RemoveIncompleteNotes();

    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> dbNoteringar;  // by date, then IntraDay
    std::unique_ptr<data::Table> dbNoter;       // by date: the last running number of a date
    std::unique_ptr<data::Table> dbGrupper3;    // the group of the current transaction

    bool Splitting = false;
    data::Bookmark SplitBookmark;
    core::Money SplitOriginalSum;
    bool EditingExisting = false;
    bool Closing = false;
    bool m_activated = false;
    bool m_closingBoxes = false;
    accounting::DeferredFocus m_focus{this};
};
