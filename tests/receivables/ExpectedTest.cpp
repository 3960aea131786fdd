// Expected payments: unpaid totals plus registered rests of printed, unarchived invoices.
#include "ReceivablesFixture.h"

#include "platform/Progress.h"
#include "receivables/Expected.h"
#include "support/Widgets.h"

#include <QLabel>

using namespace receivablestest;

namespace {

using ExpectedTest = ReceivablesTest;

TEST_F(ExpectedTest, UnpaidTotalsAndRestsAddUpAndShowWhenTheWindowIsActivated)
{
    addHeads({{.number = QStringLiteral("1"), .total = m("500")},
              {.number = QStringLiteral("2"), .total = m("300"), .rest = m("120"), .paid = daysAgo(3)}});
    TfmExpected w;
    ASSERT_TRUE(testsupport::showActive(w));
    EXPECT_EQ(w.lbSumma2->text(), QStringLiteral("620.00"));
    EXPECT_EQ(w.lbTitle->text(), QStringLiteral("Printed, unsettled invoices"));
    EXPECT_EQ(w.ExpectedAmount(), m("620"));
}

TEST_F(ExpectedTest, WhatIsSettledArchivedUnprintedOrNoInvoiceAddsNothing)
{
    TfmExpected w;
    w.FormActivate();
    EXPECT_EQ(w.lbSumma2->text(), QStringLiteral("0.00"));  // nothing printed yet

    addHeads({
        {.number = QStringLiteral("1"), .total = m("500")},
        {.number = QStringLiteral("2"), .total = m("300"), .rest = m("0"), .paid = daysAgo(3)},
        {.number = QStringLiteral("3"), .total = m("300"), .archived = daysAgo(1)},
        {.number = QStringLiteral("4"), .total = m("300"), .rest = m("50"), .archived = daysAgo(1)},
        {.number = QString(), .total = m("300"), .printed = false},
        {.document = QStringLiteral("Credit invoice"), .number = QStringLiteral("5"), .total = m("-200")},
        {.document = QStringLiteral("Receipt"), .number = QStringLiteral("6"), .total = m("70"), .paid = daysAgo(2)},
        {.number = QStringLiteral("STANDARD"), .customer = QStringLiteral("Standard"), .total = m("0.25")},
        // An archive date of day 0 is no archive date; an overpayment subtracts.
        {.number = QStringLiteral("7"), .total = m("40"), .archived = Date::fromDayNumber(0)},
        {.number = QStringLiteral("8"), .total = m("90"), .rest = m("-10"), .paid = daysAgo(1)},
    });
    EXPECT_EQ(w.ExpectedAmount(), m("530.25"));
    w.FormActivate();
    EXPECT_EQ(w.lbSumma2->text(), QStringLiteral("530.25"));
}

// The sums are counted on opening and again on an activation only after the invoices have
// changed; a count that is cancelled shows no sum and is made again on the next activation.
TEST_F(ExpectedTest, ActivationCountsAgainOnlyAfterTheInvoicesChanged)
{
    platform::RecordingProgressService progress;
    platform::ScopedProgressService scope(progress);
    addHeads({{.number = QStringLiteral("1"), .total = m("500")}});
    TfmExpected w;
    EXPECT_EQ(progress.captions.size(), 1);
    EXPECT_EQ(w.lbSumma2->text(), QStringLiteral("500.00"));
    w.FormActivate();
    w.FormActivate();
    EXPECT_EQ(progress.captions.size(), 1);

    addHeads({{.number = QStringLiteral("2"), .total = m("20"), .rest = m("7"), .paid = daysAgo(1)}});
    w.FormActivate();
    EXPECT_EQ(progress.captions.size(), 2);
    EXPECT_EQ(w.lbSumma2->text(), QStringLiteral("507.00"));
    w.FormActivate();
    EXPECT_EQ(progress.captions.size(), 2);
}

}  // namespace
