/*
 * Gives the customer and product list printout tests a fixture built on RegistersTest that catches
 * the report preview instead of showing it. SetUp first runs the base SetUp, which installs the
 * modal handler that forwards every dialog to onModal. It then sets the company name, installs a
 * scoped preview interface and replaces onModal, so each modal window must be the preview. The
 * handler counts previews, copies the printer's placements into printed and closes the preview
 * through its close button. The query helpers then read printed, and choose builds a multi-row
 * selection in a grid.
 */
#pragma once

// The customer and product list windows: rows chosen in the grid with Ctrl-clicks, the
// preview answered by the test, which keeps what it showed.

#include "RegistersFixture.h"

#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"
#include "widgets/DbGrid.h"

#include <QPushButton>

#include <optional>

namespace registerstest {

class ListPrintoutsTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        core::startupValues().company.name = QStringLiteral("Acme Ltd");
        // The preview interface stays installed only while m_preview lives; TearDown drops it
        // before the base TearDown ends the window test.
        m_preview = std::make_unique<report::ScopedPreviewInterface>(std::make_shared<TQRMDIPreviewInterface>());
        onModal = [this](QDialog& dialog) {
            auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog);
            // The dialog's object name in the failure message tells which unexpected window came
            // up.
            EXPECT_TRUE(preview) << dialog.objectName().toStdString();
            if (!preview)
                return int(QDialog::Rejected);
            ++previews;
            // Each preview overwrites printed, so it holds only the most recent preview's
            // placements, while previews counts all of them.
            printed = preview->reportPrinter().placements();
            preview->btnClose->click();
            // The preview's own result after the close is handed back as the modal's answer.
            return preview->result();
        };
    }
    void TearDown() override
    {
        m_preview.reset();
        RegistersTest::TearDown();
    }

    // Clicks the grid's row whose first column holds the first text, then Ctrl-clicks the
    // rows of the others.
    static void choose(widgets::DbGrid& grid, const QStringList& firstColumn)
    {
        QAbstractItemModel* model = grid.model();
        for (const QString& text : firstColumn) {
            // The first text gets a plain click so the selection starts fresh, and each later text
            // adds its row with Ctrl.
            const Qt::KeyboardModifiers modifiers = text == firstColumn.first() ? Qt::NoModifier : Qt::ControlModifier;
            bool found = false;
            // Only the first row holding the text is clicked; the search stops once found is set.
            for (int r = 0; r < model->rowCount() && !found; ++r) {
                if (model->index(r, 0).data().toString() != text)
                    continue;
                const QRect cell = grid.visualRect(model->index(r, 0));
                // visualRect gives viewport coordinates, so the click goes to the viewport at the
                // cell's centre.
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
                found = true;
            }
            // A text with no matching row fails by name, and the loop goes on with the rest.
            EXPECT_TRUE(found) << text.toStdString();
        }
    }
    static QStringList firstColumn(widgets::DbGrid& grid)
    {
        QStringList out;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            out << grid.model()->index(r, 0).data().toString();
        return out;
    }

    QStringList printedTexts(const QString& element) const
    {
        QStringList out;
        for (const report::Placement& p : printed)
            if (p.name == element)
                out << p.text;
        return out;
    }
    // The first placement of an element, and of the band it stands in.
    std::optional<report::Placement> first(const QString& element) const
    {
        // Band placements are skipped, so a band carrying the same name is never returned here.
        for (const report::Placement& p : printed)
            if (p.name == element && !p.isBand)
                return p;
        return std::nullopt;
    }
    std::optional<report::Placement> firstBand(const QString& band) const
    {
        for (const report::Placement& p : printed)
            if (p.isBand && p.band == band)
                return p;
        return std::nullopt;
    }
    // Each printing of the band adds one band placement, so this counts how often the band was
    // printed.
    int bandCount(const QString& band) const
    {
        int n = 0;
        for (const report::Placement& p : printed)
            n += p.isBand && p.band == band;
        return n;
    }
    bool memoryTableExists(const QString& name) const
    {
        // Opens a separate session on the test's data folder just to ask whether the memory table
        // is there.
        data::Session s(QStringLiteral("sCheckMemory"), folder.dataFolder());
        return s.memoryTableExists(name);
    }

    QList<report::Placement> printed;
    int previews = 0;

private:
    std::unique_ptr<report::ScopedPreviewInterface> m_preview;
};

// Where an element stands, in mm from its band's corner.
struct Position {
    const char* element;
    double left;
    double top;
};

}  // namespace registerstest
