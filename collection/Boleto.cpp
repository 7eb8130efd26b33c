#include "collection/Boleto.h"

#include "collection/BoletoFCClass.h"
#include "collection/Cnab.h"
#include "collection/CrLf.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

#include <unistd.h>

using CollectionText::kCrLf;

namespace {

// A record in the file's code page: a run of plain ASCII (nearly all of a bank record) eight
// characters at a time, anything else through the code page's conversion.
typedef unsigned short RemittanceChars8 __attribute__((vector_size(16)));
typedef unsigned char RemittanceBytes8 __attribute__((vector_size(8)));

#ifdef __SSE2__
// Whether no bit of `mask` is set in `v` (SSE2 has no single instruction for it).
bool remittanceNoBits(__m128i v, __m128i mask)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, mask), _mm_setzero_si128()))
           == 0xFFFF;
}
#endif

qsizetype encodeRemittanceRecord(QStringView text, char *out)
{
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype o = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(short(0xFF80));
#endif
    while (i < n) {
#ifdef __SSE2__
        // Sixteen characters in one step where the machine packs them: ASCII alone when no
        // character has a bit above the seventh.
        if (i + 16 <= n) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 8));
            if (remittanceNoBits(_mm_or_si128(a, b), high)) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + o), _mm_packus_epi16(a, b));
                i += 16;
                o += 16;
                continue;
            }
        }
#endif
        if (i + 8 <= n) {
            RemittanceChars8 v;
            std::memcpy(&v, in + i, sizeof v);
            quint64 halves[2];
            std::memcpy(halves, &v, sizeof halves);
            if (((halves[0] | halves[1]) & 0xFF80FF80FF80FF80ULL) == 0) {
                const RemittanceBytes8 bytes = __builtin_convertvector(v, RemittanceBytes8);
                std::memcpy(out + o, &bytes, sizeof bytes);
                i += 8;
                o += 8;
                continue;
            }
        }
        // A short tail, or eight characters with one outside ASCII (an accented name): the
        // code page's conversion, never splitting a surrogate pair.
        qsizetype take = qMin<qsizetype>(8, n - i);
        if (i + take < n && QChar::isHighSurrogate(in[i + take - 1]))
            ++take;
        o += Cp1252::encode(text.mid(i, take), out + o);
        i += take;
    }
    return o;
}

// Where the first line break (CR or LF) of bytes[from, end) is, or `end`: the C library's
// searches, a word at a time.
qsizetype nextRemittanceBreak(const char *bytes, qsizetype from, qsizetype end)
{
    if (from >= end)
        return end;
    const char *at = bytes + from;
    const auto *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - from)));
    const qsizetype upTo = lf ? from + (lf - at) : end;
    const auto *cr = static_cast<const char *>(std::memchr(at, '\r', size_t(upTo - from)));
    return cr ? from + (cr - at) : upTo;
}

} // namespace

TTucaBoleto::TTucaBoleto()
    : m_banco(std::make_unique<TTucaBanco>(this)),
      m_cedente(std::make_unique<TTucaCedente>(this))
{
}

TTucaBoleto::~TTucaBoleto()
{
    if (m_printer)
        m_printer->m_boleto = nullptr;
}

void TTucaBoleto::setTucaBoletoFC(TTucaBoletoFCClass *printer)
{
    if (printer == m_printer)
        return;
    if (m_printer)
        m_printer->m_boleto = nullptr;
    m_printer = printer;
    if (printer) {
        if (printer->m_boleto && printer->m_boleto != this)
            printer->m_boleto->m_printer = nullptr;
        printer->m_boleto = this;
    }
}

QDateTime TTucaBoleto::now() const
{
    return m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTime();
}

TTucaTitulo *TTucaBoleto::CriarTituloNaLista()
{
    return m_lista.AddNew(this);
}

void TTucaBoleto::ChecarDadosObrigatorios() const
{
    using enum TTucaTipoCobranca;
    const TTucaCedente &c = *m_cedente;
    const TTucaTipoCobranca tipo = m_banco->TipoCobranca();
    if (c.Nome.isEmpty())
        throw Error(QStringLiteral("Nome do cedente não informado"));
    if (c.Conta().isEmpty())
        throw Error(QStringLiteral("Conta não informada"));
    if (c.ContaDigito.isEmpty() && tipo != cobBanestes && tipo != cobBanese
        && tipo != cobCitiBank) {
        throw Error(QStringLiteral("Dígito da conta não informado"));
    }
    if (c.Agencia().isEmpty())
        throw Error(QStringLiteral("Agência não informada"));
    if (c.AgenciaDigito.isEmpty() && tipo != cobCaixaEconomica && tipo != cobCaixaSicob
        && tipo != cobItau && tipo != cobBanrisul && tipo != cobBanestes && tipo != cobBanese
        && tipo != cobCitiBank) {
        throw Error(QStringLiteral("Dígito da agência não informado"));
    }
}

QString TTucaBoleto::caminhoRemessa()
{
    if (m_lista.Count() == 0)
        throw Error(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    if (DirArqRemessa.isEmpty() || !QDir().mkpath(DirArqRemessa)
        || !QFileInfo(DirArqRemessa).isDir()) {
        throw Error(QStringLiteral("Diretório inválido:") + kCrLf + DirArqRemessa);
    }
    return NomeArqRemessa.isEmpty() ? m_banco->CalcularNomeArquivoRemessa()
                                    : QDir(DirArqRemessa).filePath(NomeArqRemessa);
}

QString TTucaBoleto::GerarRemessa(int numeroRemessa)
{
    const QString path = caminhoRemessa();
    gravarRemessa(numeroRemessa, path);
    return path;
}

QString TTucaBoleto::GerarRemessaTemporaria(int numeroRemessa)
{
    const QFileInfo final(caminhoRemessa());
    // Hidden, and with an ending no bank's program takes for a remittance.
    const QString path = final.dir().filePath(QLatin1Char('.') + final.fileName()
                                              + QStringLiteral(".gravando"));
    gravarRemessa(numeroRemessa, path);
    return path;
}

QString TTucaBoleto::NomearRemessa(const QString &temporaria)
{
    const QByteArray de = QFile::encodeName(temporaria);
    if (!NomeArqRemessa.isEmpty()) {
        // A name the caller chose replaces a file of that name, as a remittance written
        // straight under it would.
        const QString path = QDir(DirArqRemessa).filePath(NomeArqRemessa);
        if (::rename(de.constData(), QFile::encodeName(path).constData()) != 0)
            throw Error(QStringLiteral("Não foi possível gravar o arquivo de remessa:") + kCrLf
                        + path);
        return path;
    }
    // The day's next free name, taken now: another remittance may have taken the one free
    // when this file was written. A hard link never replaces a file of that name.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString path = m_banco->CalcularNomeArquivoRemessa();
        if (::link(de.constData(), QFile::encodeName(path).constData()) == 0) {
            ::unlink(de.constData());
            return path;
        }
        if (errno != EEXIST)
            throw Error(QStringLiteral("Não foi possível gravar o arquivo de remessa:") + kCrLf
                        + path);
    }
    throw Error(QStringLiteral("Não foi possível gravar o arquivo de remessa:") + kCrLf
                + temporaria);
}

void TTucaBoleto::gravarRemessa(int numeroRemessa, const QString &path)
{

    // The file is written record by record, in the bank's code page and without accents when
    // asked, through one buffer of a fixed size that goes to the file whenever it fills. A
    // bank file has no empty records (a layout may give an empty text for a title), and a
    // line break inside a record starts a new line of its own. Nothing reaches the file's
    // name unless every record was made (the file is saved whole or not at all).
    // Every write is checked, and the file reaches the disk before it is kept: a full disk
    // refuses the remittance instead of leaving an empty or cut file under its numbers.
    QSaveFile file(path);
    const auto falha = [&path](int erro) {
        const QString motivo = erro == ENOSPC || erro == EDQUOT
                                   ? QStringLiteral(" (não há espaço no disco)")
                                   : QString();
        return Error(QStringLiteral("Não foi possível gravar o arquivo de remessa%1:").arg(motivo)
                     + kCrLf + path);
    };
    // Called right after the failed call, while the system's number still stands; Qt gives a
    // full disk its own kind of error too.
    const auto falhaDoArquivo = [&] {
        const int erro = errno;
        return falha(file.error() == QFileDevice::ResourceError ? ENOSPC : erro);
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw falhaDoArquivo();
    constexpr qsizetype kBufferSize = 256 * 1024;
    std::vector<char> buffer(kBufferSize);
    qsizetype used = 0;
    qint64 written = 0;
    const auto flush = [&] {
        if (used > 0 && file.write(buffer.data(), used) != used)
            throw falhaDoArquivo();
        written += used;
        used = 0;
    };
    // A record's bytes, its lines cut and each written with its CR LF.
    const auto writeBytes = [&](char *in, qsizetype n) {
        if (RemoveAcentosArqRemessa)
            Cnab::removeAccentsInBytes(in, n);
        for (qsizetype start = 0; start <= n;) {
            qsizetype lineEnd = nextRemittanceBreak(in, start, n);
            if (lineEnd > start) {
                const qsizetype line = lineEnd - start;
                if (used + line + 2 > qsizetype(buffer.size())) {
                    flush();
                    if (line + 2 > qsizetype(buffer.size()))
                        buffer.resize(size_t(line + 2));
                }
                std::memcpy(buffer.data() + used, in + start, size_t(line));
                used += line;
                buffer[size_t(used++)] = '\r';
                buffer[size_t(used++)] = '\n';
            }
            if (lineEnd < n && in[lineEnd] == '\r' && lineEnd + 1 < n && in[lineEnd + 1] == '\n')
                ++lineEnd;
            start = lineEnd + 1;
        }
    };
    // One record's bytes, kept apart while its lines are cut.
    std::vector<char> encoded;
    const auto write = [&](const QString &record) {
        const qsizetype size = record.size();
        if (qsizetype(encoded.size()) < size)
            encoded.resize(size_t(size));
        writeBytes(encoded.data(), encodeRemittanceRecord(QStringView(record), encoded.data()));
    };

    // Layouts number their records by the count of the list: each record goes to the buffer
    // as soon as it is made and its text is let go, its place in the list kept. Only a CNAB
    // 240 trailer that reads the records before it has them kept to the end.
    QStringList records;
    // Room for a record a title at once: a list that grows while the file is written holds
    // its old and new room together for a moment.
    records.reserve(m_lista.Count() + 4);
    qsizetype done = 0;
    const auto writeNew = [&] {
        for (; done < records.size(); ++done) {
            write(records.at(done));
            records[done] = QString();
        }
    };
    if (LayoutRemessa == TTucaLayoutRemessa::c240) {
        TTucaBancoClass *layout = m_banco->BancoClass();
        const bool keep = !layout->trailer240CountsOnly();
        records << m_banco->GerarRegistroHeader240(numeroRemessa);
        // A layout with its declared file writes each title's segments straight in the file's
        // bytes; its place in the list is kept empty, for the count.
        QByteArray bytes;
        bytes.reserve(4096);
        for (const auto &titulo : m_lista) {
            if (keep) {
                records << m_banco->GerarRegistroTransacao240(*titulo);
                continue;
            }
            writeNew();
            bytes.resize(0);
            layout->GerarRegistroTransacao240(*titulo, bytes);
            records << QString();
            ++done;
            writeBytes(bytes.data(), bytes.size());
        }
        if (!keep)
            writeNew();
        records << m_banco->GerarRegistroTrailler240(records);
        writeNew();
    } else {
        TTucaBancoClass *layout = m_banco->BancoClass();
        m_banco->GerarRegistroHeader400(numeroRemessa, records);
        writeNew();
        // A layout that writes its records straight in the file's bytes keeps their places in
        // the list empty, for the count.
        QByteArray bytes;
        bytes.reserve(4096);
        for (const auto &titulo : m_lista) {
            bytes.resize(0);
            if (layout->writeTitle400Bytes(*titulo, records, bytes)) {
                done = records.size();
                writeBytes(bytes.data(), bytes.size());
                continue;
            }
            m_banco->GerarRegistroTransacao400(*titulo, records);
            writeNew();
        }
        m_banco->GerarRegistroTrailler400(records);
        writeNew();
    }
    if (written + used == 0) {
        buffer[0] = '\r';
        buffer[1] = '\n';
        used = 2;
    }
    flush();
    if (!file.flush())
        throw falhaDoArquivo();
    if (::fsync(file.handle()) != 0)
        throw falha(errno);
    if (!file.commit())
        throw falhaDoArquivo();
}

void TTucaBoleto::LerRetorno(QIODevice *aStream)
{
    m_lista.Clear();
    QString path;
    QFile file;
    QTemporaryFile copy;
    QIODevice *device = aStream;
    if (aStream && aStream->isSequential()) {
        // The lines are read where they lie in the file: a stream is kept aside first.
        if (!copy.open())
            throw Error(QStringLiteral("Não foi possível ler o arquivo de retorno."));
        while (!aStream->atEnd()) {
            const QByteArray piece = aStream->read(1 << 20);
            if (piece.isEmpty() && !aStream->waitForReadyRead(30000))
                break;
            copy.write(piece);
        }
        device = &copy;
    } else if (!aStream) {
        if (NomeArqRetorno.isEmpty())
            throw Error(QStringLiteral("NomeArqRetorno deve ser informado."));
        path = QFileInfo::exists(NomeArqRetorno) ? NomeArqRetorno
                                                 : QDir(DirArqRetorno).filePath(NomeArqRetorno);
        file.setFileName(path);
        // Read in the reading's own pieces: no second copy through the device's buffer.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw Error(QStringLiteral("Arquivo não encontrado:") + kCrLf + path);
        device = &file;
    }
    // Where the lines start is kept beside the titles, in memory the list keeps.
    const Cnab::ReturnFile lines(device, m_lista.readingMemory());
    if (!lines.contains(1)) {
        throw Error(QStringLiteral("O Arquivo de Retorno:") + kCrLf + path + kCrLf
                    + QStringLiteral("está vazio.") + kCrLf
                    + QStringLiteral(" Não há dados para processar"));
    }

    const QString first = lines.line(1);
    QString bankText;
    if (first.size() == 240) {
        if (first.at(142) != '2') {
            throw Error(path + kCrLf
                        + QStringLiteral("Não é um arquivo de Retorno de cobrança com layout "
                                         "CNAB240"));
        }
        bankText = first.left(3);
        LayoutRemessa = TTucaLayoutRemessa::c240;
    } else if (first.size() == 400) {
        if (!first.startsWith(QLatin1String("02RETORNO"))) {
            throw Error(path + kCrLf
                        + QStringLiteral("Não é um arquivo de Retorno de cobrança com layout "
                                         "CNAB400"));
        }
        bankText = first.mid(76, 3);
        LayoutRemessa = TTucaLayoutRemessa::c400;
    } else {
        throw Error(path + kCrLf
                    + QStringLiteral("Não é um arquivo de  Retorno de cobrança CNAB240 ou "
                                     "CNAB400"));
    }

    // Room for the titles the file can hold (a CNAB 240 title takes two lines at least), up to
    // some tens of thousands: a larger file grows the list from there.
    constexpr qint64 kTitlesReserved = 1 << 16;
    const qint64 bytesPerTitle = LayoutRemessa == TTucaLayoutRemessa::c240 ? 480 : 400;
    m_lista.reserve(int(qMin(kTitlesReserved, device->size() / bytesPerTitle + 1)));

    const auto asBank = [](int n) { return QString::number(n).rightJustified(3, '0'); };
    if (bankText != asBank(m_banco->Numero())
        && bankText != asBank(m_banco->NumeroCorrespondente())) {
        if (!LeCedenteRetorno)
            throw Error(QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
        m_banco->setTipoCobranca(GetTipoCobranca(Cnab::toIntOr(bankText, 0)));
    }

    // Every title of a return is stamped with the moment the reading began: the clock is read
    // once, not for each of thousands of titles (reading the local time costs more than
    // reading a detail line). A clock the caller fixed stays fixed.
    struct ReturnClock
    {
        QDateTime &fixed;
        const bool wasFixed = fixed.isValid();
        ~ReturnClock()
        {
            if (!wasFixed)
                fixed = QDateTime();
        }
    } returnClock{m_fixedNow};
    if (!returnClock.wasFixed)
        m_fixedNow = QDateTime::currentDateTime();

    // The file's number and date are this file's: a layout that reads neither leaves none.
    NumeroArquivo = 0;
    DataArquivo = QDate();
    // A file read in part is not a reading: the screen would reconcile half a return.
    try {
        if (LayoutRemessa == TTucaLayoutRemessa::c240)
            m_banco->LerRetorno240(lines);
        else
            m_banco->LerRetorno400(lines);
        // The readers take the last line for the file's trailer without reading it: a file cut
        // short would lose its last title in silence, and two files joined would pass as one.
        Cnab::checkReturnFrame(lines, LayoutRemessa == TTucaLayoutRemessa::c240);
    } catch (...) {
        m_lista.Clear();
        throw;
    }
    // A CNAB 400 header dates the file at positions 95 to 100 (ddmmyy) in the layouts that do
    // not read it themselves.
    if (!DataArquivo.isValid() && LayoutRemessa == TTucaLayoutRemessa::c400) {
        const QDate d = QDate::fromString(first.mid(94, 6), QStringLiteral("ddMMyy"));
        if (d.isValid())
            DataArquivo = d.addYears(100);
    }
}

TTucaTipoCobranca TTucaBoleto::GetTipoCobranca(int numeroBanco)
{
    using enum TTucaTipoCobranca;
    struct Row
    {
        int numero;
        TTucaTipoCobranca tipo;
    };
    static constexpr Row kBanks[] = {
        {1, cobBancoDoBrasil}, {3, cobBancoDaAmazonia}, {4, cobBancoDoNordeste},
        {8, cobSantander},     {33, cobSantander},      {353, cobSantander},
        {21, cobBanestes},     {41, cobBanrisul},       {47, cobBanese},
        {70, cobBRB},          {85, cobBancoCECRED},    {91, cobUnicredRS},
        {97, cobCrediSIS},     {99, cobUniprime},       {104, cobCaixaEconomica},
        {136, cobUnicredES},   {237, cobBradesco},      {341, cobItau},
        {389, cobBancoMercantil}, {399, cobHSBC},       {422, cobSafraBradesco},
        {745, cobCitiBank},    {748, cobSicred},        {756, cobBancoob},
    };
    for (const Row &r : kBanks) {
        if (r.numero == numeroBanco)
            return r.tipo;
    }
    throw Error(QStringLiteral("Erro ao configurar o tipo de cobrança.") + kCrLf
                + QStringLiteral("Número do Banco inválido: %1").arg(numeroBanco));
}

void TTucaBoleto::checkPrinter() const
{
    if (!m_printer)
        throw Error(QStringLiteral("Nenhum componente \"TucaBoletoFC\" associado"));
}

void TTucaBoleto::Imprimir()
{
    checkPrinter();
    if (m_banco->Numero() == 0)
        throw Error(QStringLiteral("Banco não definido, impossivel listar boleto"));
    ChecarDadosObrigatorios();
    m_printer->Imprimir();
}

void TTucaBoleto::GerarPDF()
{
    checkPrinter();
    ChecarDadosObrigatorios();
    m_printer->GerarPDF();
}

void TTucaBoleto::GerarHTML()
{
    checkPrinter();
    ChecarDadosObrigatorios();
    m_printer->GerarHTML();
}

void TTucaBoleto::GerarJPG()
{
    checkPrinter();
    ChecarDadosObrigatorios();
    m_printer->GerarJPG();
}
