/*
 * Checks the start window's Customers, Products and Write invoice menu actions. SetUp makes the
 * temporary program folder the current directory, and TearDown restores the saved one and removes
 * the preview interface the start window installed. Every modal the actions open is recorded by
 * object name and closed at once. While the invoice dialog is open, the test checks that the
 * global customer and product search windows exist with their expected types. After it closes,
 * both globals must be null again and no message may have been shown.
 */
#include "RegistersFixture.h"

#include "app/Start.h"
#include "contracts/Windows.h"
#include "invoicing/Invoice.h"
#include "registers/Artreg.h"
#include "registers/Artsok.h"
#include "registers/CustGet.h"
#include "registers/CustReg.h"
#include "report/PreviewInterface.h"

#include <QAction>
#include <QDir>

namespace {

class MenuCommandsTest : public registerstest::RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        // The previous directory is kept so TearDown can restore it and later tests do not run
        // inside this folder.
        m_savedFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_savedFolder);
        report::registerPreviewInterface(nullptr);  // the start installs the program's own preview
        RegistersTest::TearDown();
    }

private:
    QString m_savedFolder;
};

TEST_F(MenuCommandsTest, CustomersAndProductsOpenTheRegistersAndWriteInvoiceMakesTheSearches)
{
    TfmStart start;
    QStringList shown;
    bool searchesThere = false;
    // Captures shown and searchesThere by reference, so the checks after the triggers see what the
    // handler recorded.
    onModal = [&](QDialog& dialog) {
        shown << dialog.objectName();
        if (dynamic_cast<TfmInvoice*>(&dialog))
            searchesThere = dynamic_cast<TfmCustGet*>(fmCustGet) && dynamic_cast<TfmArtsok*>(fmArtsok);
        dialog.close();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(start.mnCustomers->isEnabled());
    ASSERT_TRUE(start.mnProducts->isEnabled());
    start.mnCustomers->trigger();
    start.mnProducts->trigger();
    start.mnWriteInvoice->trigger();
    // Each action opens exactly one modal, in trigger order, and the handler closes it before the
    // next trigger runs.
    EXPECT_EQ(shown, (QStringList{"fmCustreg", "fmArtReg", "fmInvoice"}));
    EXPECT_TRUE(searchesThere);
    EXPECT_EQ(fmCustGet, nullptr);
    EXPECT_EQ(fmArtsok, nullptr);
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace
