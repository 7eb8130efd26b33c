#include "CollectionFixture.h"

#include "collection/Cnab.h"
#include "collection/ReturnFile.h"

#include <QBuffer>
#include <QFile>
#include <QDateTime>
#include <QThread>

#include <limits>

namespace {

using enum TTucaTipoCobranca;

// A file in memory that counts what is read of it.
class CountingBuffer : public QBuffer
{
public:
    explicit CountingBuffer(const QByteArray &bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 size) override
    {
        const qint64 n = QBuffer::readData(data, size);
        bytesRead += qMax<qint64>(n, 0);
        return n;
    }
};

// A file on disk that another computer cuts to `cutTo` bytes as soon as the reading asks for
// the bytes from `cutAt` on (a file on a shared folder being written again).
class CutWhileRead : public QFile
{
public:
    CutWhileRead(const QString &path, qint64 cutAt, qint64 cutTo)
        : QFile(path), m_cutAt(cutAt), m_cutTo(cutTo)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool cut = false;

protected:
    qint64 readData(char *data, qint64 size) override
    {
        if (!cut && pos() >= m_cutAt) {
            cut = QFile::resize(fileName(), m_cutTo);
            EXPECT_TRUE(cut);
        }
        return QFile::readData(data, size);
    }

private:
    qint64 m_cutAt;
    qint64 m_cutTo;
};

QStringList linesOf(const Cnab::ReturnFile &file)
{
    QStringList out;
    for (int n = 1; n <= file.size(); ++n)
        out << file.line(n);
    return out;
}

} // namespace

// Outside the anonymous namespace: the test classes gtest makes from it have external linkage.
class ReturnFileTest : public CollectionTest
{
protected:
    QString bradescoHeader() const
    {
        return RecordText(240)
            .at(1, QStringLiteral("23700000"))
            .at(18, QStringLiteral("211222333000181"))
            .at(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000012345")
                        + QStringLiteral("6"))
            .at(143, QStringLiteral("206032025"));
    }
    QString segmentT(int n) const
    {
        return RecordText(240)
            .at(1, QStringLiteral("23700013"))
            .at(9, QStringLiteral("%1T 06").arg(n, 5, 10, QLatin1Char('0')))
            .at(46, QStringLiteral("0000000000119"))
            .at(74, QStringLiteral("10032025000000000015000"));
    }
};

// Lines at the end that hold no record (empty or blank, the end-of-file mark old programs
// write) do not count; one followed by a record does.
TEST_F(ReturnFileTest, LinesEndAtCrLfCrOrLfAndEmptyLinesAtTheEndDoNotCount)
{
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\rB\nC", {"A", "B", "C"}},
        {"A\r\n\r\nB\r\n\r\n\n\r", {"A", "", "B"}},
        {"A\r\n  \t\r\n\x1a", {"A"}},
        {"A\r\n \r\nB\r\n\x1a\r\n\r\n", {"A", " ", "B"}},
        {"\xC1GUA\r\n", {QStringLiteral("ÁGUA")}},                  // Windows-1252
        {"\xEF\xBB\xBF\xC3\x81GUA\r\n", {QStringLiteral("ÁGUA")}}, // UTF-8 after its mark
    };
    for (const Case &c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        const Cnab::ReturnFile file(&buffer);
        EXPECT_EQ(linesOf(file), c.lines) << c.bytes.toStdString();
        EXPECT_EQ(file.contains(int(c.lines.size()) + 1), false);
    }

    // Lines given in memory count the same way.
    EXPECT_EQ(Cnab::ReturnFile({QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("\x1a")}).size(), 1);
    EXPECT_EQ(Cnab::ReturnFile({QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("B")}).size(), 3);

    // A CR LF pair split where the file is read in pieces is still one line end.
    QByteArray big;
    const QByteArray record(238, 'X');
    while (big.size() < (3 << 20))
        big += record + "\r\n";
    QBuffer buffer;
    buffer.setData(big);
    buffer.open(QIODevice::ReadOnly);
    const Cnab::ReturnFile file(&buffer);
    EXPECT_EQ(file.size(), big.size() / 240);
    for (int n : {1, 4369, 4370, file.size()})
        EXPECT_EQ(file.line(n), QString::fromLatin1(record)) << n;
}

TEST_F(ReturnFileTest, AFileIsRefusedAtItsFirstBadLineWithoutReadingTheRest)
{
    useBank(cobBradesco);
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    const QByteArray rest = QByteArray(8 << 20, 'X');

    // A line no bank writes: longer than any record.
    CountingBuffer tooLong((bradescoHeader() + "\r\n" + segmentT(1) + "\r\n").toLatin1()
                           + QByteArray(5000, 'Y') + "\r\n" + rest);
    EXPECT_EQ(errorOf([&] { boleto.LerRetorno(&tooLong); }),
              "Linha 3 do arquivo de retorno: tem mais de 4096 caracteres, não é um registro "
              "de banco.");
    EXPECT_LT(tooLong.bytesRead, 3 << 20);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // Another bank's file is refused at its first line.
    CountingBuffer otherBank((RecordText(240).at(1, QStringLiteral("341")).at(143, "2").operator QString()
                              + "\r\n")
                                 .toLatin1()
                             + rest);
    EXPECT_EQ(errorOf([&] { boleto.LerRetorno(&otherBank); }),
              QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    EXPECT_LT(otherBank.bytesRead, 3 << 20);

    // A sound file read through a stream gives its titles.
    CountingBuffer good((bradescoHeader() + "\r\n" + segmentT(1) + "\r\n" + segmentT(2) + "\r\n"
                         + RecordText(240).at(1, QStringLiteral("23799999")).operator QString()
                         + "\r\n")
                            .toLatin1());
    EXPECT_EQ(errorOf([&] { boleto.LerRetorno(&good); }), QString());
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 2);
}

// A CNAB 240 return is one whole file of one account, Bradesco's here: a segment T naming
// another agency and account (18-37) than the first one, a batch or file trailer counting
// other records or batches than the file holds, a file trailer or header before the end (two
// files joined) refuse the file at their line, no title kept. What follows the trailer and
// holds no record (blank lines, the end-of-file mark) is no line: that file gives its titles.
TEST_F(ReturnFileTest, ACnab240ReturnIsOneWholeFileOfOneAccount)
{
    useBank(cobBradesco);
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    const QString header = bradescoHeader();
    const QString lote = RecordText(240).at(1, QStringLiteral("23700011"));
    const auto loteTrailer = [](int registros) -> QString {
        return RecordText(240)
            .at(1, QStringLiteral("23700015"))
            .at(18, QString::number(registros).rightJustified(6, QLatin1Char('0')));
    };
    const auto trailer = [](int lotes, int registros) -> QString {
        return RecordText(240)
            .at(1, QStringLiteral("23799999"))
            .at(18, QString::number(lotes).rightJustified(6, QLatin1Char('0')))
            .at(24, QString::number(registros).rightJustified(6, QLatin1Char('0')));
    };
    const QString t1 = segmentT(1), t2 = segmentT(2);
    const QString outraConta = QString(t2).replace(17, 12, QStringLiteral("043210000054"));
    const auto arquivo = [](const QStringList &linhas, const QByteArray &depois = {}) {
        return (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1() + depois;
    };
    const struct
    {
        const char *como;
        QStringList linhas;
        QString erro;
    } casos[] = {
        {"a segment of another account", {header, lote, t1, outraConta, loteTrailer(4), trailer(1, 6)},
         QStringLiteral("Linha 4 do arquivo de retorno: a agência e a conta do beneficiário "
                        "(posições 18 a 37) são \"%1\", e as da primeira linha de títulos, "
                        "\"%2\": um retorno é de uma conta só. Nada foi lido.")
             .arg(outraConta.mid(17, 20), t1.mid(17, 20))},
        {"a batch trailer of another count", {header, lote, t1, t2, loteTrailer(5), trailer(1, 6)},
         QStringLiteral("Linha 5 do arquivo de retorno: o trailer do lote conta 5 registros e o "
                        "lote tem 4: o arquivo foi alterado ou está incompleto. Nada foi lido.")},
        {"a file trailer of other records", {header, lote, t1, t2, loteTrailer(4), trailer(1, 9)},
         QStringLiteral("Linha 6 do arquivo de retorno: o trailer conta 9 registros e o arquivo "
                        "tem 6: o arquivo foi alterado ou está incompleto. Nada foi lido.")},
        {"a file trailer of other batches", {header, lote, t1, t2, loteTrailer(4), trailer(2, 6)},
         QStringLiteral("Linha 6 do arquivo de retorno: o trailer conta 2 lotes e o arquivo tem "
                        "1: o arquivo foi alterado ou está incompleto. Nada foi lido.")},
        {"a file trailer before the end", {header, lote, t1, trailer(1, 4), t2, loteTrailer(4), trailer(1, 7)},
         QStringLiteral("Linha 4 do arquivo de retorno: um trailer (tipo 9 na posição 8) antes da "
                        "última linha: o arquivo junta mais de um retorno ou foi emendado. Nada "
                        "foi lido.")},
        {"a second file header", {header, lote, t1, header, t2, loteTrailer(5), trailer(1, 7)},
         QStringLiteral("Linha 4 do arquivo de retorno: um header de arquivo (tipo 0 na posição "
                        "8) depois da primeira linha: o arquivo junta mais de um retorno. Nada foi "
                        "lido.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        QBuffer buffer;
        buffer.setData(arquivo(c.linhas));
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(errorOf([&] { boleto.LerRetorno(&buffer); }), c.erro);
        EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    }

    QBuffer inteiro;
    inteiro.setData(arquivo({header, lote, t1, t2, loteTrailer(4), trailer(1, 6)},
                            QByteArrayLiteral("   \r\n\r\n\x1a")));
    inteiro.open(QIODevice::ReadOnly);
    EXPECT_EQ(errorOf([&] { boleto.LerRetorno(&inteiro); }), QString());
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 2);
}

TEST_F(ReturnFileTest, AFileCutWhileItIsReadGivesFewerTitlesOrAnErrorNeverACrash)
{
    // The file header and 20,000 segments T of 240 characters and CR LF: 242 bytes a line,
    // 4,840,242 bytes in all.
    useBank(cobBradesco);
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    const QString path = dir.filePath(QStringLiteral("cortado.ret"));
    QByteArray bytes = (bradescoHeader() + "\r\n").toLatin1();
    const QByteArray t = (segmentT(1) + "\r\n").toLatin1();
    for (int i = 0; i < 20000; ++i)
        bytes += t;
    const auto write = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), 4840242);
    };
    write();

    // Cut to 1,000,000 bytes as the reading goes past its first 512 KB: 4,132 whole lines
    // (999,944 bytes) and 56 bytes of line 4,133, where the file's trailer should be: the
    // file is refused at that line, no title of it kept.
    {
        CutWhileRead file(path, 512 * 1024, 1000000);
        EXPECT_EQ(errorOf([&] { boleto.LerRetorno(&file); }),
                  "Linha 4133 do arquivo de retorno: o último registro do arquivo não é o trailer "
                  "(tipo 9 na posição 8): o arquivo está incompleto.");
        EXPECT_TRUE(file.cut);
        EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    }

    // Cut after the lines were all found, before they are read: a line no buffer of the
    // reading holds any more is refused; the lines still held are read as they were.
    write();
    CutWhileRead file(path, std::numeric_limits<qint64>::max(), 0);
    const Cnab::ReturnFile lines(&file);
    EXPECT_EQ(lines.size(), 20001);
    ASSERT_TRUE(QFile::resize(path, 1000000));
    EXPECT_EQ(errorOf([&] { Cnab::lineAt(lines, 8000); }),
              "Linha 8000 do arquivo de retorno: o arquivo mudou enquanto era lido (ficou "
              "menor); leia-o de novo quando estiver completo.");
    EXPECT_EQ(lines.line(20001), segmentT(1));
    EXPECT_EQ(lines.line(2), segmentT(1)); // within what is left of the file
}

TEST_F(ReturnFileTest, TheTitlesOfAReturnBearTheMomentTheReadingBeganAndTheClockRunsOnAfterIt)
{
    useBank(cobBradesco);
    const QString trailer = RecordText(240).at(1, QStringLiteral("23799999"));
    const QByteArray sound = (bradescoHeader() + "\r\n" + segmentT(1) + "\r\n" + segmentT(2)
                              + "\r\n" + trailer + "\r\n")
                                 .toLatin1();
    const QByteArray refused = (bradescoHeader() + "\r\n").toLatin1() + QByteArray(5000, 'Y');

    // A clock the caller fixed stays fixed through the reading.
    CountingBuffer fixedFile(sound);
    boleto.LerRetorno(&fixedFile);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(boleto.ListadeBoletos()[1]->DataProcessamento, fixedNow());
    EXPECT_EQ(boleto.now(), fixedNow());

    // On the computer's clock: one moment for every title of the return, taken when the
    // reading began; after the reading, good or refused, the clock is the computer's again.
    boleto.setClock(QDateTime());
    for (const QByteArray *bytes : {&sound, &refused}) {
        const QDateTime before = QDateTime::currentDateTime();
        CountingBuffer file(*bytes);
        try {
            boleto.LerRetorno(&file);
        } catch (const std::exception &) {
            EXPECT_EQ(bytes, &refused);
        }
        if (bytes == &sound) {
            ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
            const QDateTime stamp = boleto.ListadeBoletos()[0]->DataProcessamento;
            EXPECT_GE(stamp, before);
            EXPECT_LE(stamp, QDateTime::currentDateTime());
            EXPECT_EQ(boleto.ListadeBoletos()[1]->DataProcessamento, stamp);
        }
        QThread::msleep(20);
        EXPECT_GT(boleto.now(), before.addMSecs(15));
    }
}

TEST_F(ReturnFileTest, EachTitleOfALargeReturnKeepsItsOwnTextsCodesAndMotives)
{
    // Enough titles that they and their texts fill more than one of the list's slabs; read
    // again after a small return, on the memory the list kept, they are the new file's.
    useBank(cobBradesco);
    const char *motivos[] = {"15", "17", "21"};
    const auto retorno = [&](int titulos, const QString &prefixo) {
        QString file = bradescoHeader() + "\r\n";
        for (int n = 1; n <= titulos; ++n) {
            QString motivo;
            for (int i = 0; i < n % 4; ++i)
                motivo += QLatin1String(motivos[i]);
            file += RecordText(240)
                        .at(1, QStringLiteral("23700013"))
                        .at(9, QStringLiteral("%1T %2").arg(n, 5, 10, QLatin1Char('0'))
                                   .arg(n % 2 ? QStringLiteral("03") : QStringLiteral("06")))
                        .at(46, QStringLiteral("0000000000119"))
                        .at(59, QStringLiteral("%1%2").arg(prefixo).arg(n))
                        .at(74, QStringLiteral("10032025000000000015000"))
                        .at(106, QStringLiteral("SEU%1%2").arg(prefixo).arg(n))
                        .at(214, motivo)
                        .operator QString()
                    + "\r\n";
        }
        file += RecordText(240).at(1, QStringLiteral("23799999")).operator QString() + "\r\n";
        QBuffer buffer;
        buffer.setData(file.toLatin1());
        buffer.open(QIODevice::ReadOnly);
        boleto.LerRetorno(&buffer);
    };
    const auto conferir = [&](int titulos, const QString &prefixo) {
        const TListadeBoletos &lista = boleto.ListadeBoletos();
        ASSERT_EQ(lista.Count(), titulos);
        // Read from the last title back, so no title is read in the order it was kept.
        for (int n = titulos; n >= 1; --n) {
            const TTucaTitulo &t = *lista[n - 1];
            ASSERT_EQ(t.NumeroDocumento(), QStringLiteral("%1%2").arg(prefixo).arg(n).leftJustified(15)) << n;
            ASSERT_EQ(t.SeuNumero(), QStringLiteral("SEU%1%2").arg(prefixo).arg(n).leftJustified(25)) << n;
            ASSERT_EQ(t.OcorrenciaOriginal.codeRead(), n % 2 ? QStringLiteral("03") : QStringLiteral("06"));
            QStringList esperados;
            for (int i = 0; i < n % 4; ++i)
                esperados << QLatin1String(motivos[i]);
            ASSERT_EQ(t.MotivoRejeicaoComando(), esperados) << n;
            ASSERT_EQ(t.DescricaoMotivoRejeicaoComando().size(), esperados.size()) << n;
        }
    };
    retorno(6000, QStringLiteral("DOC"));
    conferir(6000, QStringLiteral("DOC"));
    // Title 3 (rejected) and title 7's first motive, in the bank's words.
    const TListadeBoletos &lista = boleto.ListadeBoletos();
    EXPECT_EQ(lista[2]->DescricaoMotivoRejeicaoComando().value(0),
              lista[6]->DescricaoMotivoRejeicaoComando().value(0));
    EXPECT_FALSE(lista[2]->DescricaoMotivoRejeicaoComando().value(0).isEmpty());

    retorno(7, QStringLiteral("OUT"));
    conferir(7, QStringLiteral("OUT"));
    retorno(6000, QStringLiteral("NOV"));
    conferir(6000, QStringLiteral("NOV"));
}

TEST_F(ReturnFileTest, MotivesAndTextsOfInterleavedTitlesStayWithTheirTitle)
{
    useBank(cobBradesco);
    TTucaTitulo &a = *boleto.CriarTituloNaLista();
    TTucaTitulo &b = *boleto.CriarTituloNaLista();
    a.keepMotivo(QStringLiteral("01"), QStringLiteral("um"));
    b.keepMotivo(QStringLiteral("02"), QStringLiteral("dois"));
    a.keepMotivo(QStringLiteral("03"), QStringLiteral("três"));
    b.MotivoRejeicaoComando() << QStringLiteral("04");
    b.DescricaoMotivoRejeicaoComando() << QStringLiteral("quatro");
    b.keepMotivo(QStringLiteral("05"), QStringLiteral("cinco"));
    EXPECT_EQ(a.MotivoRejeicaoComando(), QStringList({"01", "03"}));
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando(), QStringList({"um", "três"}));
    EXPECT_EQ(b.MotivoRejeicaoComando(), QStringList({"02", "04", "05"}));
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando(), QStringList({"dois", "quatro", "cinco"}));

    // The last write wins, kept characters or a text.
    const QString linha = QStringLiteral("ABC123");
    a.keepSeuNumero(QStringView(linha).mid(0, 3));
    EXPECT_EQ(a.SeuNumero(), QStringLiteral("ABC"));
    a.setSeuNumero(QStringLiteral("X"));
    EXPECT_EQ(a.SeuNumero(), QStringLiteral("X"));
    a.keepSeuNumero(QStringView(linha).mid(3, 3));
    EXPECT_EQ(a.SeuNumero(), QStringLiteral("123"));
}

TEST_F(ReturnFileTest, AReturnOnDiskKeepsItsWindows1252TextsBesideTheNumbersReadFromItsBytes)
{
    // A file on disk is read from its bytes; a field with characters of the code page (the
    // dash and the curly quote are bytes 0x96 and 0x92, which Latin-1 reads otherwise) comes
    // out as its text, and the numbers of the same line are read as on any other.
    useBank(cobBradesco);
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    const auto segment = [](int n, const QString &documento, const QString &seuNumero) {
        return RecordText(240)
            .at(1, QStringLiteral("23700013"))
            .at(9, QStringLiteral("%1T 06").arg(n, 5, 10, QLatin1Char('0')))
            .at(46, QStringLiteral("0000000000119"))
            .at(59, documento)
            .at(74, QStringLiteral("10032025000000000015075"))
            .at(106, seuNumero)
            .operator QString();
    };
    lerRetorno({bradescoHeader(), segment(1, QStringLiteral("NF–12"), QStringLiteral("D’ÁVILA Nº 7")),
                segment(2, QStringLiteral("NF13"), QStringLiteral("PLAIN")),
                RecordText(240).at(1, QStringLiteral("23799999"))});
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    for (const TTucaTitulo *t : {boleto.ListadeBoletos()[0], boleto.ListadeBoletos()[1]}) {
        EXPECT_EQ(t->ValorDocumento(), Currency::fromRaw(15075 * 100)); // R$ 150,75
        EXPECT_EQ(t->Vencimento(), QDate(2025, 3, 10));
    }
    EXPECT_EQ(boleto.ListadeBoletos()[0]->NumeroDocumento(), QStringLiteral("NF–12").leftJustified(15));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->SeuNumero(),
              QStringLiteral("D’ÁVILA Nº 7").leftJustified(25));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->SeuNumero(), QStringLiteral("PLAIN").leftJustified(25));
}

TEST(ReturnLineBytes, EveryReadingOfALineGivesTheSameFromItsBytesAsFromItsText)
{
    // Blanks, digits, a date, a code-page text (byte 0x96 is a dash) and a field of letters.
    const QString text = QStringLiteral("   42 0000000012345 0103202500000000000000000012 Ação–X  AB\t");
    const QByteArray bytes = Cp1252::encode(text);
    const Cnab::ReturnLine fromText(text, 7);
    const Cnab::ReturnLine fromBytes(QByteArrayView(bytes), 7);
    EXPECT_EQ(fromBytes.text(), text);
    EXPECT_EQ(fromBytes.length(), fromText.length());
    for (const Cnab::ReturnLine *line : {&fromText, &fromBytes}) {
        EXPECT_EQ(line->integer(4, 2, "n"), 42);
        EXPECT_EQ(line->integerOr(1, 5, -1), 42);
        EXPECT_EQ(line->integerOr(1, 3, -1), -1); // blanks alone
        EXPECT_EQ(line->cents(7, 13, "v"), Currency::fromRaw(12345 * 100));
        EXPECT_EQ(line->cents(1, 3, "v"), Currency());       // blank amount
        EXPECT_EQ(line->cents(29, 20, "v"), Currency::fromRaw(12 * 100)); // wider than 18
        EXPECT_EQ(line->date(21, "ddmmyyyy"), QDate(2025, 3, 1));
        EXPECT_EQ(line->at(50, 6), QStringLiteral("Ação–X"));
        EXPECT_EQ(line->trimmedAt(49, 12), QStringLiteral("Ação–X  AB"));
        EXPECT_EQ(line->field(50, 6).toString(), QStringLiteral("Ação–X"));
        EXPECT_EQ(line->field(58, 2).toString(), QStringLiteral("AB"));
        EXPECT_EQ(line->charAt(54), QChar(0x2013));
        EXPECT_TRUE(line->blank(1, 3));
        EXPECT_TRUE(line->blank(56, 2));
        EXPECT_FALSE(line->blank(56, 3));
        EXPECT_EQ(Cnab::code2(line->field(4, 2)), QStringLiteral("42"));
        try {
            line->cents(49, 11, "Valor pago");
            ADD_FAILURE() << "a text read as an amount";
        } catch (const Error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Linha 7 do arquivo de retorno: Valor pago (posições 49 a 59) "
                                     "não é um valor: \" Ação–X  AB\"."));
        }
    }
}

TEST(ReturnLineDate, DatesOfEveryPatternAndDaysThatDoNotExist)
{
    struct Case
    {
        const char *text;
        const char *pattern;
        QDate expected; // null: no date
    };
    const Case cases[] = {
        {"010125", "ddmmyy", QDate(2025, 1, 1)},
        {"311299", "ddmmyy", QDate(2099, 12, 31)},
        {"29022024", "ddmmyyyy", QDate(2024, 2, 29)},
        {"29022025", "ddmmyyyy", QDate()},
        {"29022000", "ddmmyyyy", QDate(2000, 2, 29)},
        {"29022100", "ddmmyyyy", QDate()},
        {"31042025", "ddmmyyyy", QDate()},
        {"30042025", "ddmmyyyy", QDate(2025, 4, 30)},
        {"00012025", "ddmmyyyy", QDate()},
        {"01132025", "ddmmyyyy", QDate()},
        {"01010000", "ddmmyyyy", QDate()},
        {"01010001", "ddmmyyyy", QDate(1, 1, 1)},
        {"31129999", "ddmmyyyy", QDate(9999, 12, 31)},
        {"20250310", "yyyymmdd", QDate(2025, 3, 10)},
        {"00000000", "yyyymmdd", QDate()},
        {"      ", "ddmmyy", QDate()},
        {"1003 5", "ddmmyy", QDate()},
    };
    for (const Case &c : cases) {
        const Cnab::ReturnLine line(QStringLiteral("X") + QLatin1String(c.text), 1);
        EXPECT_EQ(line.date(2, c.pattern), c.expected) << c.text << " " << c.pattern;
    }
}

// The readers take the last line of a CNAB 240 return for its trailer: a file cut before it
// (two titles, the trailer gone) is refused naming that line, not read as one title less; and
// a nosso número with a letter among its digits is refused at its line, not read as another
// number.
TEST_F(ReturnFileTest, AFileWithoutItsTrailerOrWithALetterInANossoNumeroIsRefusedAtItsLine)
{
    useBank(cobBradesco);
    const QString trailer = RecordText(240).at(1, QStringLiteral("23799999"));
    const QString comLetra = RecordText(240)
                                 .at(1, QStringLiteral("23700013"))
                                 .at(9, QStringLiteral("00003T 06"))
                                 .at(46, QStringLiteral("0000000A00119"))
                                 .at(74, QStringLiteral("10032025000000000015000"));
    const struct
    {
        QStringList linhas;
        const char *erro;
    } casos[] = {
        {{bradescoHeader(), segmentT(1), segmentT(2)},
         "Linha 3 do arquivo de retorno: o último registro do arquivo não é o trailer (tipo 9 na "
         "posição 8): o arquivo está incompleto."},
        {{bradescoHeader(), segmentT(1), comLetra, trailer},
         "Linha 3 do arquivo de retorno: Nosso número não é um número: \"0000000A001\"."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro);
        CountingBuffer file((c.linhas.join("\r\n") + "\r\n").toLatin1());
        try {
            boleto.LerRetorno(&file);
            ADD_FAILURE() << "read " << boleto.ListadeBoletos().Count() << " titles";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.erro));
        }
        EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    }
    CountingBuffer inteiro((QStringList{bradescoHeader(), segmentT(1), segmentT(2), trailer}.join("\r\n") + "\r\n").toLatin1());
    boleto.LerRetorno(&inteiro);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 2);
}
