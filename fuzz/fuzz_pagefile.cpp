// The page-file reader. The input is a whole page file. Its pages are read one by one, a range
// of them is copied out and the file is joined to itself; whatever the file holds, each step
// either refuses it or writes a page file with exactly the pages it promises.

#include "Check.h"
#include "TempFile.h"

#include "report/PageFile.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

int promisedPages(const QString& path)
{
    report::PageFileReader reader;
    return reader.open(path) ? reader.pageCount() : -1;
}

// The page count when every promised page can be read, else -1.
int pagesIn(const QString& path)
{
    report::PageFileReader reader;
    if (!reader.open(path))
        return -1;
    QSizeF size;
    QByteArray picture;
    for (int p = 0; p < reader.pageCount(); ++p)
        if (!reader.readPage(size, picture))
            return -1;
    return reader.pageCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString source =
        writeFuzzFile(QStringLiteral("source.zvpg"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString target = fuzzFilePath(QStringLiteral("target.zvpg"));
    const int promised = promisedPages(source);
    const int pages = pagesIn(source);

    struct Range {
        int from, to;
    };
    for (const Range r : {Range{2, 3}, Range{1, INT_MAX}, Range{INT_MIN, INT_MIN}, Range{INT_MAX, 1}}) {
        QFile::remove(target);
        const int result = report::ExtractPages(source, target, r.from, r.to);
        FUZZ_CHECK(result == report::PageFileOk || result == report::PageFileUnreadable);
        if (result == report::PageFileOk) {
            const int last = std::min(r.to, promised);
            const int first = std::max(r.from, 1);
            FUZZ_CHECK(pagesIn(target) == (last >= first ? last - first + 1 : 0));
        }
    }

    QFile::remove(target);
    const int joined = report::JoinPageFiles({source, source}, target);
    const bool tooManyToJoin = 2 * qint64(promised) > INT_MAX;
    FUZZ_CHECK(joined == report::PageFileOk || joined == report::PageFileUnreadable
               || (joined == report::PageFileUnwritable && tooManyToJoin));
    if (joined == report::PageFileOk)
        FUZZ_CHECK(pages >= 0 && pagesIn(target) == 2 * pages);
    return 0;
}
