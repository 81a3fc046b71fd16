/*
 * Keeps a report run's pages in a temporary file rather than in memory. addPage serializes each
 * page's items onto the end of the file and records where it starts, while fonts, images and text
 * documents are kept once in memory lists and written only as indices into them. pageAt reads a
 * page back from its offset up to the next page's offset, rebuilds the items, resolves the
 * indices, and keeps the last few pages read in a small most-recently-used cache. begin must come
 * first and resets everything from any earlier run; finish flushes the file and records the run's
 * warnings.
 */
#include "report/ReportPageStore.h"

#include <QDataStream>
#include <QDir>
#include <QTextDocument>

namespace {

// At most this many decoded pages stay in the cache; reading a fifth distinct page drops the one
// read longest ago.
constexpr int CachedPages = 4;
// Starts every stored page: a read from a wrong place shows at once.
constexpr quint32 PageMark = 0x52504731; // "RPG1"

}

ReportPageStore::ReportPageStore() = default;
ReportPageStore::~ReportPageStore() = default;

bool ReportPageStore::begin(const ReportRunInfo &info)
{
    m_info = info;
    m_warnings.clear();
    m_offsets.clear();
    m_fonts.clear();
    m_fontIndex.clear();
    m_images.clear();
    m_imageIndex.clear();
    m_documents.clear();
    m_documentIndex.clear();
    m_cache.clear();
    // Each begin makes a new temporary file; replacing the unique_ptr releases the one from the
    // run before. QTemporaryFile fills in the XXXXXX part.
    m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("dravune-relatorio-XXXXXX")));
    if (!m_file->open())
        return fail(QStringLiteral("Não foi possível criar o arquivo temporário do relatório: %1").arg(m_file->errorString()));
    return true;
}

int ReportPageStore::fontIndex(const QFont &font)
{
    // Fonts are shared by QFont::key, so two fonts with the same description take one entry; the
    // stored number is the font's position in m_fonts.
    const QString key = font.key();
    const auto it = m_fontIndex.constFind(key);
    if (it != m_fontIndex.constEnd())
        return *it;
    m_fonts.append(font);
    m_fontIndex.insert(key, int(m_fonts.size()) - 1);
    return int(m_fonts.size()) - 1;
}

int ReportPageStore::imageIndex(const QImage &image)
{
    if (image.isNull())
        return -1;
    // A logo printed on every page is one picture: the copies share their data.
    const auto it = m_imageIndex.constFind(image.cacheKey());
    if (it != m_imageIndex.constEnd())
        return *it;
    m_images.append(image);
    // The cache key matches only copies that share data; two equal images made separately are
    // stored twice. A null image is stored as -1.
    m_imageIndex.insert(image.cacheKey(), int(m_images.size()) - 1);
    return int(m_images.size()) - 1;
}

int ReportPageStore::documentIndex(const std::shared_ptr<QTextDocument> &document)
{
    if (!document)
        return -1;
    // Documents are matched by pointer. The stored shared_ptr keeps each document alive until the
    // next begin clears the list.
    const auto it = m_documentIndex.constFind(document.get());
    if (it != m_documentIndex.constEnd())
        return *it;
    m_documents.push_back(document);
    m_documentIndex.insert(document.get(), int(m_documents.size()) - 1);
    return int(m_documents.size()) - 1;
}

bool ReportPageStore::addPage(ReportPage &&page)
{
    if (!m_file)
        return fail(QStringLiteral("O relatório não foi iniciado"));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Writing and reading use the same stream version, so the byte layout agrees between
        // addPage and pageAt.
        out.setVersion(QDataStream::Qt_6_4);
        out << PageMark << quint32(page.items.size());
        for (const ReportItem &i : std::as_const(page.items)) {
            // This field order must match the read in pageAt exactly. Image items store -1 as
            // their font index and read back with a default font.
            out << quint8(i.kind) << i.rect << quint8(i.band) << i.name << i.text << i.value << quint32(i.alignment)
                << qint32(i.kind == ReportItem::Kind::Image ? -1 : fontIndex(i.font)) << i.wordWrap << i.color.rgba()
                << i.penWidth << qint32(imageIndex(i.image)) << i.keepAspect << qint32(documentIndex(i.document))
                << i.sliceTop << i.sliceHeight << qint32(i.firstChar) << qint32(i.endChar);
            out << quint32(i.lines.size());
            for (const auto &line : i.lines)
                out << line.top << line.text;
            out << i.bars;
        }
    }
    // New pages go at the current end. The seek is needed because pageAt may have moved the file
    // position to read an earlier page.
    const qint64 at = m_file->size();
    if (!m_file->seek(at) || m_file->write(bytes) != bytes.size())
        return fail(QStringLiteral("Não foi possível gravar o arquivo temporário do relatório: %1").arg(m_file->errorString()));
    // The offset is recorded only after a full write, so a page whose write fails never gets an
    // index.
    m_offsets.push_back(at);
    return true;
}

bool ReportPageStore::finish(const QStringList &warnings)
{
    m_warnings = warnings;
    if (m_file && !m_file->flush())
        return fail(QStringLiteral("Não foi possível gravar o arquivo temporário do relatório: %1").arg(m_file->errorString()));
    return true;
}

// Size of the temporary file in bytes, or 0 before begin.
qint64 ReportPageStore::spillBytes() const
{
    return m_file ? m_file->size() : 0;
}

ReportPage ReportPageStore::pageAt(int index) const
{
    // An index out of range, or a call before begin, gives an empty page.
    if (index < 0 || index >= pageCount() || !m_file)
        return ReportPage();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first == index) {
            // A cache hit moves to the front, so it is the last to be dropped.
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().second;
        }
    }
    const qint64 start = m_offsets[size_t(index)];
    // A page's length is the distance to the next page's offset; the last page runs to the end of
    // the file.
    const qint64 end = size_t(index) + 1 < m_offsets.size() ? m_offsets[size_t(index) + 1] : m_file->size();
    ReportPage page;
    if (!m_file->seek(start))
        return page;
    const QByteArray bytes = m_file->read(end - start);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0, count = 0;
    in >> mark >> count;
    // A wrong mark gives an empty page, which is not cached.
    if (mark != PageMark)
        return page;
    page.items.reserve(count);
    // Decoding stops as soon as the stream reports an error, and the items read up to then are
    // kept.
    for (quint32 n = 0; n < count && in.status() == QDataStream::Ok; ++n) {
        ReportItem i;
        quint8 kind, band;
        quint32 alignment, lineCount;
        qint32 font, image, document, firstChar, endChar;
        QRgb color;
        in >> kind >> i.rect >> band >> i.name >> i.text >> i.value >> alignment >> font >> i.wordWrap >> color >> i.penWidth
            >> image >> i.keepAspect >> document >> i.sliceTop >> i.sliceHeight >> firstChar >> endChar >> lineCount;
        i.kind = ReportItem::Kind(kind);
        i.band = BandKind(band);
        i.alignment = Qt::Alignment(int(alignment));
        if (font >= 0)
            i.font = m_fonts.value(font);
        i.color = QColor::fromRgba(color);
        if (image >= 0)
            i.image = m_images.value(image);
        // An out-of-range document index leaves the item without a document.
        if (document >= 0 && size_t(document) < m_documents.size())
            i.document = m_documents[size_t(document)];
        i.firstChar = firstChar;
        i.endChar = endChar;
        for (quint32 l = 0; l < lineCount && in.status() == QDataStream::Ok; ++l) {
            ReportItem::TextLine line;
            in >> line.top >> line.text;
            i.lines.append(line);
        }
        in >> i.bars;
        page.items.append(std::move(i));
    }
    // The page just read goes to the front; the oldest entry is dropped once the cache holds more
    // than CachedPages.
    m_cache.emplace_front(index, page);
    if (m_cache.size() > CachedPages)
        m_cache.pop_back();
    return page;
}
