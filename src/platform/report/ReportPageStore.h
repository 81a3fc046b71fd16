#pragma once
#include "report/ReportDocument.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QTemporaryFile>
#include <list>
#include <memory>
#include <vector>

class QTextDocument;

// The pages of a run kept on disk: a sink that writes each page to a
// temporary file as the run lays it out, and a page source that reads a
// page back when it is shown, printed or exported. Memory holds the place
// of each page, the fonts, pictures and rich texts the pages share (as
// many as the report's bands have, not as many as its rows) and the few
// pages read last. The file goes when the store is freed.
class ReportPageStore : public ReportPageSink, public ReportPages
{
public:
    ReportPageStore();
    ~ReportPageStore() override;
    ReportPageStore(const ReportPageStore &) = delete;
    ReportPageStore &operator=(const ReportPageStore &) = delete;

    // ReportPageSink: begin() empties the store.
    bool begin(const ReportRunInfo &info) override;
    bool addPage(ReportPage &&page) override;
    bool finish(const QStringList &warnings) override;

    // ReportPages
    QString runTitle() const override { return m_info.title; }
    PageSetup pageSetup() const override { return m_info.page; }
    int pageCount() const override { return int(m_offsets.size()); }
    ReportPage pageAt(int index) const override;
    QStringList warnings() const { return m_warnings; }

    qint64 spillBytes() const; // the size of the file so far

private:
    int fontIndex(const QFont &font);
    int imageIndex(const QImage &image);
    int documentIndex(const std::shared_ptr<QTextDocument> &document);

    ReportRunInfo m_info;
    QStringList m_warnings;
    std::unique_ptr<QTemporaryFile> m_file;
    std::vector<qint64> m_offsets;
    QList<QFont> m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QImage> m_images;
    QHash<qint64, int> m_imageIndex;
    std::vector<std::shared_ptr<QTextDocument>> m_documents;
    QHash<const QTextDocument *, int> m_documentIndex;
    mutable std::list<std::pair<int, ReportPage>> m_cache; // most recently read first
};
