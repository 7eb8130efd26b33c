/*
 * Fills a TNFe document from the pipe-delimited TXT form of an NF-e. CarregarArquivo loads the
 * lines, then LerTxt checks header and version, builds the field template of that version and
 * passes the records one by one to LerRegistro. That method keeps the current record in FRegistro
 * and its id in FID, which the group readers (lerIde to lerFinais) test and the field lookup uses
 * to find the value's position in the template. Child records attach to the last parent read, so
 * the order of the lines matters. Nothing is cleared first: lists only grow, and what was read
 * before an error stays in the document.
 */
#include "dfe/model/NFeRTXT.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/LayoutTXT.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

#include <QFile>

namespace {

// LerTxt puts this mark in front of every content and template line. It ties a record id to the
// start of its line, and it also reveals a lookup that found no field, because the text returned
// then begins with it.
const QChar kInicio = QChar(0x00A7);    // "§": start of a rewritten line
const QChar kMarca = QChar(0x00A8);     // "¨": end of a field name in the template

// Builds only the message; the callers wrap it in ConversionError, so all bad fields are reported
// with the same wording.
QString erroCampo(const QString &tag, const QString &texto)
{
    return QStringLiteral("Erro ao ler o campo ") + tag + QStringLiteral(". Conteúdo inválido = ")
        + texto;
}

// Reads a fixed-width piece of a date or time. `ok` is only ever turned off, so one flag can
// collect the result of several calls whatever order they run in. The size test catches text that
// ends too early, and the digit test refuses forms toInt would accept, such as "+1" or " 1".
int numero(const QString &texto, qsizetype inicio, qsizetype tamanho, bool &ok)
{
    const QString parte = texto.mid(inicio, tamanho);
    bool convertido = false;
    const int v = parte.toInt(&convertido);
    ok = ok && convertido && parte.size() == tamanho && FiscalText::isAllDigits(parte);
    return v;
}

} // namespace

TNFeRTXT::TNFeRTXT(TNFe &AOwner) : FNFe(AOwner) {}

// A missing file returns false and leaves previously loaded lines as they were. The content is not
// examined here; that happens in LerTxt.
bool TNFeRTXT::CarregarArquivo(const QString &CaminhoArquivo)
{
    if (!QFile::exists(CaminhoArquivo))
        return false;
    FConteudoArquivo = FiscalText::splitLines(FiscalText::readTextFile(CaminhoArquivo));
    return true;
}

// Returns false, with the document untouched, when the text is not recognised as this format or
// has an unsupported version. It raises when the version line is missing or a record is bad. The
// loaded lines are rewritten in place, so CarregarArquivo has to run again before each further
// call.
bool TNFeRTXT::LerTxt()
{
    if (FConteudoArquivo.isEmpty())
        return false;
    const QString cabecalho = FConteudoArquivo.first();
    // The third test also accepts a header with something in front of the word, which the two
    // startsWith tests would refuse.
    if (!cabecalho.startsWith(QLatin1String("NOTAFISCAL"))
        && !cabecalho.startsWith(QLatin1String("NOTA FISCAL"))
        && !cabecalho.contains(QLatin1String("NOTAFISCAL|")))
        return false;
    if (FConteudoArquivo.size() < 2)
        throw Error(QStringLiteral("Arquivo TXT da NF-e incompleto: falta o registro A com a "
                                   "versão do leiaute."));
    // This copy is taken before the lines are rewritten below, so the fixed offsets hold: in
    // "A|4.00|NFe35..." the version is the four characters from index 2 and the Id starts at index
    // 7.
    const QString linhaVersao = FConteudoArquivo.at(1);
    const QString versao = linhaVersao.mid(2, 4);
    // The bars around both sides force a whole match: "4.00" is found as "|4.00|", while an empty
    // or shortened version such as "4.0" is not.
    if (!QStringLiteral("|1.10|2.00|3.10|4.00|").contains(QLatin1Char('|') + versao
                                                           + QLatin1Char('|')))
        return false;

    FLayoutArquivoTXT = FiscalText::splitLines(MontarLayoutTXT(versao));
    FNFe.infNFe.ID = linhaVersao.mid(7);
    // The closing bar guarantees that every record has at least one separator and that its last
    // field is terminated like the others. "B|35|123" becomes "§B|35|123|".
    for (QString &linha : FConteudoArquivo)
        linha = kInicio + linha + QLatin1Char('|');
    // Drops whatever a template line has up to its first '>' and sets the start mark directly
    // before the record id, so that RetornarConteudoTag can search for "§B|" without hitting
    // "§B13|".
    for (QString &linha : FLayoutArquivoTXT) {
        const qsizetype p = linha.indexOf(QLatin1Char('>'));
        linha = kInicio + (p < 0 ? linha : linha.mid(p + 1)).trimmed();
    }
    // Must come before the records are read: the group readers ask the document for its version to
    // decide which fields to take.
    FNFe.infNFe.SetVersao(versao.toDouble());
    // Starts at the version line itself, which does no harm because none of the group readers
    // handles the id "A". Records with other unknown ids are passed over in the same way.
    for (int i = 1; i < FConteudoArquivo.size(); ++i)
        LerRegistro(FConteudoArquivo.at(i));
    return true;
}

// Returns the 1-based position of a field in a template line, or 0 when the record has no such
// field. The position is the count of bars up to the one before the name: in "§B|CUF¨|CNF¨" the
// tag cNF has two, so it is field 2. The tag is upper-cased and the search is case-sensitive, so
// template names must be in capitals; the end mark keeps a name from matching a longer one that
// begins with it.
int TNFeRTXT::LocalizarPosicaoTAG(const QString &TAG, const QString &Conteudo)
{
    const qsizetype p = Conteudo.indexOf(QLatin1Char('|') + TAG.toUpper() + kMarca);
    if (p < 0)
        return 0;
    return int(Conteudo.left(p + 1).count(QLatin1Char('|')));
}

// Gives the raw text of a field of the current record, using FID to pick the template line and
// FRegistro for the value. Only the first template line of that id counts.
QString TNFeRTXT::RetornarConteudoTag(const QString &TAG)
{
    int n = 0;
    const QString registro = kInicio + FID + QLatin1Char('|');
    for (const QString &linha : std::as_const(FLayoutArquivoTXT)) {
        if (linha.contains(registro)) {
            n = LocalizarPosicaoTAG(TAG, linha);
            break;
        }
    }
    // Without a position the start stays at 0, so the result is the record's own beginning, such
    // as "§B". LerCampo recognises that mark and treats the field as absent.
    qsizetype inicio = 0;
    if (n > 0) {
        qsizetype p = -1;
        // Walks to the n-th bar. For "§B|35|12345|" and n = 2 it stops at index 5, and the value
        // runs from 6 up to the next bar, "12345". When the record has fewer fields than the
        // template, the walk ends at the closing bar and the result is empty, so trailing fields
        // may be left out.
        for (int k = 0; k < n; ++k) {
            const qsizetype proximo = FRegistro.indexOf(QLatin1Char('|'), p + 1);
            if (proximo < 0)
                break;
            p = proximo;
        }
        inicio = p + 1;
    }
    qsizetype fim = FRegistro.indexOf(QLatin1Char('|'), inicio);
    if (fim < 0)
        fim = FRegistro.size();
    return FRegistro.mid(inicio, fim - inicio);
}

// Converts one field of the current record to the type asked for. An absent field gives the same
// result as an empty one: an empty string, 0 or a null date. Text that does not convert raises
// ConversionError with the tag and the text found.
QVariant TNFeRTXT::LerCampo(TpcnTipoCampo Tipo, const QString &TAG)
{
    QString texto = RetornarConteudoTag(TAG);
    while (!texto.isEmpty() && texto.front().isSpace())
        texto.remove(0, 1);
    // The record's own start: the template has no such field.
    const bool ausente = texto.startsWith(kInicio);
    const QString aparado = ausente ? QString() : texto.trimmed();
    const bool vazio = aparado.isEmpty();
    bool ok = true;
    switch (Tipo) {
    case tcStr:
        // A decoding failure is raised again as ConversionError, so the caller learns which field
        // it was in. The second trim removes blanks that appear only after decoding.
        try {
            return DecodificarTextoXML(aparado).trimmed();
        } catch (const Error &) {
            throw ConversionError(erroCampo(TAG, texto));
        }
    // Unlike tcStr, this keeps trailing blanks and does no XML decoding; leading blanks are
    // already gone.
    case tcEsp:
        return ausente ? QString() : texto;
    case tcInt: {
        // The leading "0" turns an empty field into 0 instead of a failure. What remains to raise
        // the error is a number too large for an int.
        const int v = (QLatin1Char('0') + Format::onlyDigits(aparado)).toInt(&ok);
        if (!ok)
            throw ConversionError(erroCampo(TAG, texto));
        return v;
    }
    case tcDat: case tcDatHor: case tcHor: {
        // An empty date is legitimate and becomes a null QDateTime, not an error.
        if (vazio)
            return QDateTime();
        // A pure time still needs a valid date for its QDateTime, so it is placed on
        // fiscalZeroDate(); a pure date gets midnight.
        QDate d = fiscalZeroDate();
        QTime t(0, 0);
        // Positions are fixed as in "2024-03-15T10:20:30-03:00": year at 0, month at 5, day at 8,
        // hour at 11, minute at 14, second at 17. The separators are not checked, and what follows
        // the seconds is ignored here. A tcDatHor field holding only a date fails, as its time
        // pieces are empty.
        if (Tipo != tcHor)
            d = QDate(numero(aparado, 0, 4, ok), numero(aparado, 5, 2, ok),
                      numero(aparado, 8, 2, ok));
        if (Tipo == tcDatHor)
            t = QTime(numero(aparado, 11, 2, ok), numero(aparado, 14, 2, ok),
                      numero(aparado, 17, 2, ok));
        else if (Tipo == tcHor)
            t = QTime(numero(aparado, 0, 2, ok), numero(aparado, 3, 2, ok),
                      numero(aparado, 6, 2, ok));
        // The digits may be well formed and still name no real moment: "2024-02-30" passes
        // numero() and is caught by isValid().
        if (!ok || !d.isValid() || !t.isValid())
            throw ConversionError(erroCampo(TAG, texto));
        return QDateTime(d, t);
    }
    // The decimal types are all parsed alike; the number in the type name causes no rounding here.
    // A comma is taken as the decimal separator, so "12,5" gives 12.5, but thousands separators
    // are not supported: "1.234,56" becomes "1.234.56" and raises.
    case tcDe2: case tcDe3: case tcDe4: case tcDe10: {
        if (vazio)
            return 0.0;
        QString numeroTexto = aparado;
        numeroTexto.replace(QLatin1Char(','), QLatin1Char('.'));
        const double v = numeroTexto.toDouble(&ok);
        if (!ok)
            throw ConversionError(erroCampo(TAG, texto));
        return v;
    }
    default:
        throw ConversionError(erroCampo(TAG, texto));
    }
}

Currency TNFeRTXT::valor(const QString &tag, TpcnTipoCampo tipo)
{
    return Currency::fromDouble(LerCampo(tipo, tag).toDouble());
}

// Finds the parent for a child record: the most recently added element of the list. If the parent
// record has not come yet, it raises an Error naming both ids, so a child is never attached to an
// invented parent.
template <typename T>
T &TNFeRTXT::ultimo(OwningList<T> &lista, const char *registroPai)
{
    if (lista.Count() == 0)
        throw Error(QStringLiteral("Arquivo TXT da NF-e inválido: o registro %1 aparece antes do "
                                   "registro %2 a que pertence.")
                        .arg(FID, QString::fromLatin1(registroPai)));
    return lista[lista.Count() - 1];
}

TDetCollectionItem &TNFeRTXT::item()
{
    return ultimo(FNFe.Det, "H");
}

// Offers the record to every group reader in turn; each acts only on the ids it lists. FRegistro
// and FID must both be set first, since every field lookup below depends on them.
void TNFeRTXT::LerRegistro(const QString &Registro)
{
    FRegistro = Registro;
    const qsizetype fim = FRegistro.indexOf(QLatin1Char('|'));
    // The id lies between the start mark at index 0 and the first bar, so "§n02|0|" gives "N02". A
    // blank line, rewritten as "§|", gives an empty id and is skipped.
    FID = FRegistro.mid(1, fim < 0 ? -1 : fim - 1).toUpper();
    if (FID.isEmpty())
        return;
    lerIde();
    lerReferencias();
    lerPartes();
    lerProduto();
    lerImpostos();
    lerTotaisETransporte();
    lerFinais();
}

namespace {

// True when the record id is one of the "|"-separated ids.
bool eh(const QString &id, const char *ids)
{
    // The bars on both sides make this a comparison of whole ids: "N10" is not found in "|N10A|".
    return QString::fromLatin1(ids).contains(QLatin1Char('|') + id + QLatin1Char('|'));
}

} // namespace

// Expands to a bare `if` with no else, so each use guards just the statement or block after it. An
// `else` written after a use would bind to this hidden condition.
#define REGISTRO(ids) if (eh(FID, ids))

void TNFeRTXT::lerIde()
{
    const double v = FNFe.infNFe.Versao();
    REGISTRO("|B|") {
        TIde &ide = FNFe.Ide;
        ide.cUF = inteiro(QStringLiteral("cUF"));
        ide.cNF = inteiro(QStringLiteral("cNF"));
        ide.natOp = texto(QStringLiteral("natOp"));
        // From layout 4.00 on, the payment indicator is read from each payment record instead; see
        // YA in lerFinais.
        if (v < 4.00)
            ide.indPag = codigo(StrToIndicadorPagamento, QStringLiteral("indPag"));
        ide.modelo = inteiro(QStringLiteral("mod"));
        ide.serie = inteiro(QStringLiteral("serie"));
        ide.nNF = inteiro(QStringLiteral("nNF"));
        // Before 3.10 the date and the time of exit are separate fields. Later layouts hold date,
        // time and UTC offset in one field, which is read twice: once for the moment, and once as
        // text for the offset that the date conversion ignores.
        if (v < 3.10) {
            ide.dEmi = data(QStringLiteral("dEmi"));
            ide.dSaiEnt = data(QStringLiteral("dSaiEnt"));
            ide.hSaiEnt = data(QStringLiteral("hSaiEnt"), tcHor);
        } else {
            ide.dEmi = data(QStringLiteral("dhEmi"), tcDatHor);
            ide.dEmiOffset = FusoDoTexto(texto(QStringLiteral("dhEmi")));
            ide.dSaiEnt = data(QStringLiteral("dhSaiEnt"), tcDatHor);
            ide.dSaiEntOffset = FusoDoTexto(texto(QStringLiteral("dhSaiEnt")));
        }
        ide.tpNF = codigo(StrToTipoNFe, QStringLiteral("tpNF"));
        ide.idDest = codigo(StrToDestinoOperacao, QStringLiteral("idDest"));
        ide.cMunFG = inteiro(QStringLiteral("cMunFG"));
        ide.tpImp = codigo(StrToTipoImpressao, QStringLiteral("tpImp"));
        ide.tpEmis = codigo(StrToTipoEmissao, QStringLiteral("tpEmis"));
        ide.cDV = inteiro(QStringLiteral("cDV"));
        ide.tpAmb = codigo(StrToTipoAmbiente, QStringLiteral("tpAmb"));
        ide.finNFe = codigo(StrToFinalidadeNFe, QStringLiteral("finNFe"));
        ide.indFinal = codigo(StrToConsumidorFinal, QStringLiteral("indFinal"));
        ide.indPres = codigo(StrToPresencaComprador, QStringLiteral("indPres"));
        ide.procEmi = codigo(StrToProcessoEmissao, QStringLiteral("procEmi"));
        ide.verProc = texto(QStringLiteral("verProc"));
        ide.dhCont = data(QStringLiteral("dhCont"), tcDatHor);
        ide.dhContOffset = FusoDoTexto(texto(QStringLiteral("dhCont")));
        ide.xJust = texto(QStringLiteral("xJust"));
    }
}

void TNFeRTXT::lerReferencias()
{
    // The records that start a reference add a new entry, and the CNPJ or CPF record that follows
    // completes the last one.
    auto &refs = FNFe.Ide.NFref;
    REGISTRO("|B13|BA02|") refs.New()->refNFe = bruto(QStringLiteral("refNFe"));
    REGISTRO("|B14|BA03|") grupos().refNF(refs.New()->RefNF);
    REGISTRO("|B20A|BA10|") {
        TNFrefCollectionItem &ref = *refs.New();
        TRefNFP &r = ref.RefNFP;
        r.cUF = inteiro(QStringLiteral("cUF"));
        r.AAMM = bruto(QStringLiteral("AAMM"));
        r.IE = texto(QStringLiteral("IE"));
        r.modelo = texto(QStringLiteral("mod"));
        r.serie = inteiro(QStringLiteral("serie"));
        r.nNF = inteiro(QStringLiteral("nNF"));
        if (FNFe.infNFe.Versao() >= 3.10)
            ref.refCTe = bruto(QStringLiteral("refCTe"));
    }
    REGISTRO("|B20D|BA13|") {
        // With no reference open the record is silently ignored, whereas the children that go
        // through ultimo() raise an Error.
        if (refs.Count() > 0)
            refs[refs.Count() - 1].RefNFP.CNPJCPF = bruto(QStringLiteral("CNPJ"));
    }
    REGISTRO("|B20E|BA14|") {
        if (refs.Count() > 0)
            refs[refs.Count() - 1].RefNFP.CNPJCPF = bruto(QStringLiteral("CPF"));
    }
    REGISTRO("|B20I|") refs.New()->refCTe = bruto(QStringLiteral("refCTe"));
    REGISTRO("|B20J|BA20|") grupos().refECF(refs.New()->RefECF);
}

void TNFeRTXT::lerPartes()
{
    // An address without a country code is taken as Brazilian: code 0 becomes 1058 and the name
    // BRASIL, replacing even a country name that was given. A foreign address must therefore carry
    // its code.
    const auto endereco = [this](TEndereco &e) {
        grupos().address(e);
        if (e.cPais == 0) {
            e.cPais = 1058;
            e.xPais = QStringLiteral("BRASIL");
        }
    };
    // Shared by the pickup and delivery places. It leaves CNPJCPF alone, because separate records
    // supply it, so the order of those records does not matter.
    const auto local = [this](TLocal &l) {
        l.xLgr = texto(QStringLiteral("xLgr"));
        l.nro = texto(QStringLiteral("nro"));
        l.xCpl = texto(QStringLiteral("xCpl"));
        l.xBairro = texto(QStringLiteral("xBairro"));
        l.cMun = inteiro(QStringLiteral("cMun"));
        l.xMun = texto(QStringLiteral("xMun"));
        l.UF = texto(QStringLiteral("UF"));
        if (FNFe.infNFe.Versao() >= 4.00) {
            l.xNome = texto(QStringLiteral("xNome"));
            l.CEP = inteiro(QStringLiteral("CEP"));
            l.cPais = inteiro(QStringLiteral("cPais"));
            l.xPais = texto(QStringLiteral("xPais"));
            l.fone = texto(QStringLiteral("fone"));
            l.Email = texto(QStringLiteral("email"));
            l.IE = texto(QStringLiteral("IE"));
        }
    };
    TEmit &emitente = FNFe.Emit;
    REGISTRO("|C|") {
        grupos().issuer(emitente);
        // Assigned after issuer() so that this choice stands: the CNPJ, or the CPF when the CNPJ
        // is empty. C02 and C02A fill the field only while it is still empty, and they must follow
        // C, which overwrites it.
        emitente.CNPJCPF = texto(QStringLiteral("CNPJ"));
        if (emitente.CNPJCPF.isEmpty())
            emitente.CNPJCPF = texto(QStringLiteral("CPF"));
    }
    REGISTRO("|C02|") {
        if (emitente.CNPJCPF.isEmpty())
            emitente.CNPJCPF = texto(QStringLiteral("CNPJ"));
    }
    REGISTRO("|C02A|") {
        if (emitente.CNPJCPF.isEmpty())
            emitente.CNPJCPF = texto(QStringLiteral("CPF"));
    }
    REGISTRO("|C05|") endereco(emitente.EnderEmit);
    REGISTRO("|D|") grupos().avulsa(FNFe.Avulsa);
    TDest &dest = FNFe.Dest;
    REGISTRO("|E|") {
        dest.xNome = texto(QStringLiteral("xNome"));
        dest.indIEDest = codigo(StrToindIEDest, QStringLiteral("indIEDest"));
        dest.IE = texto(QStringLiteral("IE"));
        dest.ISUF = texto(QStringLiteral("ISUF"));
        dest.IM = texto(QStringLiteral("IM"));
        dest.Email = texto(QStringLiteral("email"));
    }
    REGISTRO("|E02|") dest.CNPJCPF = texto(QStringLiteral("CNPJ"));
    REGISTRO("|E03|") dest.CNPJCPF = texto(QStringLiteral("CPF"));
    REGISTRO("|E03A|") dest.idEstrangeiro = texto(QStringLiteral("idEstrangeiro"));
    REGISTRO("|E05|") endereco(dest.EnderDest);
    REGISTRO("|F|") local(FNFe.Retirada);
    REGISTRO("|F02|") FNFe.Retirada.CNPJCPF = texto(QStringLiteral("CNPJ"));
    REGISTRO("|F02A|") FNFe.Retirada.CNPJCPF = texto(QStringLiteral("CPF"));
    REGISTRO("|G|") local(FNFe.Entrega);
    REGISTRO("|G02|") FNFe.Entrega.CNPJCPF = texto(QStringLiteral("CNPJ"));
    REGISTRO("|G02A|") FNFe.Entrega.CNPJCPF = texto(QStringLiteral("CPF"));
    // Each of these records adds an entry of its own, so a CNPJ and a CPF here are two authorised
    // parties and not two fields of one.
    REGISTRO("|GA02|") FNFe.autXML.New()->CNPJCPF = texto(QStringLiteral("CNPJ"));
    REGISTRO("|GA03|") FNFe.autXML.New()->CNPJCPF = texto(QStringLiteral("CPF"));
}

void TNFeRTXT::lerProduto()
{
    const double v = FNFe.infNFe.Versao();
    REGISTRO("|H|") {
        TDetCollectionItem &det = *FNFe.Det.New();
        // The item number comes from the order of the H records, starting at 1; a number written
        // in the record is not used.
        det.Prod.nItem = FNFe.Det.Count();
        det.infAdProd = texto(QStringLiteral("infAdProd"));
    }
    REGISTRO("|I|") {
        TProd &p = item().Prod;
        p.cProd = texto(QStringLiteral("cProd"));
        p.cEAN = texto(QStringLiteral("cEAN"));
        p.xProd = texto(QStringLiteral("xProd"));
        p.NCM = texto(QStringLiteral("NCM"));
        if (v >= 4.00) {
            p.CEST = texto(QStringLiteral("CEST"));
            p.indEscala = codigo(StrToIndEscala, QStringLiteral("indEscala"));
            p.CNPJFab = texto(QStringLiteral("CNPJFab"));
            p.cBenef = texto(QStringLiteral("cBenef"));
        }
        p.EXTIPI = texto(QStringLiteral("EXTIPI"));
        p.CFOP = bruto(QStringLiteral("CFOP"));
        p.uCom = texto(QStringLiteral("uCom"));
        p.qCom = valor(QStringLiteral("qCom"), tcDe4);
        // Unit prices are kept as double and skip the conversion to Currency that quantities and
        // totals go through.
        p.vUnCom = LerCampo(tcDe4, QStringLiteral("vUnCom")).toDouble();
        p.vProd = valor(QStringLiteral("vProd"));
        p.cEANTrib = texto(QStringLiteral("cEANTrib"));
        p.uTrib = texto(QStringLiteral("uTrib"));
        p.qTrib = valor(QStringLiteral("qTrib"), tcDe4);
        p.vUnTrib = LerCampo(tcDe4, QStringLiteral("vUnTrib")).toDouble();
        p.vFrete = valor(QStringLiteral("vFrete"));
        p.vSeg = valor(QStringLiteral("vSeg"));
        p.vDesc = valor(QStringLiteral("vDesc"));
        p.vOutro = valor(QStringLiteral("vOutro"));
        p.IndTot = codigo(StrToIndicadorTotal, QStringLiteral("indTot"));
        p.xPed = texto(QStringLiteral("xPed"));
        p.nItemPed = texto(QStringLiteral("nItemPed"));
        p.nFCI = texto(QStringLiteral("nFCI"));
    }
    REGISTRO("|I05A|") item().Prod.NVE.New()->NVE = texto(QStringLiteral("NVE"));
    REGISTRO("|I05C|") {
        TProd &p = item().Prod;
        p.CEST = texto(QStringLiteral("CEST"));
        if (v >= 4.00) {
            p.indEscala = codigo(StrToIndEscala, QStringLiteral("indEscala"));
            p.CNPJFab = texto(QStringLiteral("CNPJFab"));
        }
    }
    REGISTRO("|I18|") {
        TDICollectionItem &di = *item().Prod.DI.New();
        di.nDi = texto(QStringLiteral("nDI"));
        di.dDi = data(QStringLiteral("dDI"));
        di.xLocDesemb = texto(QStringLiteral("xLocDesemb"));
        di.UFDesemb = texto(QStringLiteral("UFDesemb"));
        di.dDesemb = data(QStringLiteral("dDesemb"));
        di.tpViaTransp = codigo(StrToTipoViaTransp, QStringLiteral("tpViaTransp"));
        if (v >= 3.10) {
            di.vAFRMM = valor(QStringLiteral("vAFRMM"));
            di.tpIntermedio = codigo(StrToTipoIntermedio, QStringLiteral("tpIntermedio"));
            di.CNPJ = texto(QStringLiteral("CNPJ"));
            di.UFTerceiro = texto(QStringLiteral("UFTerceiro"));
        }
        di.cExportador = texto(QStringLiteral("cExportador"));
    }
    // An addition belongs to the last import declaration of the last item, so I25 needs both an H
    // and an I18 before it.
    REGISTRO("|I25|") grupos().adi(*ultimo(item().Prod.DI, "I18").adi.New());
    REGISTRO("|I50|") item().Prod.detExport.New()->nDraw = texto(QStringLiteral("nDraw"));
    REGISTRO("|I52|") {
        // I50 creates the export entry and I52 completes it. A second I52 without a new I50 would
        // overwrite the first.
        TdetExportCollectionItem &e = ultimo(item().Prod.detExport, "I50");
        e.nRE = texto(QStringLiteral("nRE"));
        e.chNFe = texto(QStringLiteral("chNFe"));
        e.qExport = valor(QStringLiteral("qExport"), tcDe4);
    }
    REGISTRO("|I80|") grupos().rastro(*item().Prod.rastro.New());
    REGISTRO("|J|JA|") grupos().veicProd(item().Prod.veicProd);
    REGISTRO("|K|") {
        TmedCollectionItem &m = *item().Prod.med.New();
        if (v >= 4.00) {
            m.cProdANVISA = texto(QStringLiteral("cProdANVISA"));
            m.xMotivoIsencao = texto(QStringLiteral("xMotivoIsencao"));
        } else {
            m.nLote = texto(QStringLiteral("nLote"));
            m.qLote = valor(QStringLiteral("qLote"), tcDe3);
            m.dFab = data(QStringLiteral("dFab"));
            m.dVal = data(QStringLiteral("dVal"));
        }
        m.vPMC = valor(QStringLiteral("vPMC"));
    }
    REGISTRO("|L|") {
        TarmaCollectionItem &a = *item().Prod.arma.New();
        a.tpArma = codigo(StrToTipoArma, QStringLiteral("tpArma"));
        // The number goes through an int and back to text, so leading zeros are lost: "00123" is
        // stored as "123".
        a.nSerie = QString::number(inteiro(QStringLiteral("nSerie")));
        a.nCano = QString::number(inteiro(QStringLiteral("nCano")));
        a.descr = texto(QStringLiteral("descr"));
    }
    REGISTRO("|L01|LA|") {
        TComb &c = item().Prod.comb;
        c.cProdANP = inteiro(QStringLiteral("cProdANP"));
        // The natural gas mixture percentage of the older layouts gives way to the separate GLP
        // and gas shares from 4.00 on.
        if (v >= 4.00) {
            c.descANP = texto(QStringLiteral("descANP"));
            c.pGLP = valor(QStringLiteral("pGLP"), tcDe4);
            c.pGNn = valor(QStringLiteral("pGNn"), tcDe4);
            c.pGNi = valor(QStringLiteral("pGNi"), tcDe4);
            c.vPart = valor(QStringLiteral("vPart"));
        } else {
            c.pMixGN = valor(QStringLiteral("pMixGN"), tcDe4);
        }
        c.CODIF = bruto(QStringLiteral("CODIF"));
        c.qTemp = valor(QStringLiteral("qTemp"), tcDe4);
        c.UFcons = texto(QStringLiteral("UFCons"));
    }
    REGISTRO("|L105|LA07|") grupos().CIDE(item().Prod.comb.CIDE);
    REGISTRO("|LA1|LA11|") grupos().encerrante(item().Prod.comb.encerrante);
    REGISTRO("|LB|") item().Prod.nRECOPI = texto(QStringLiteral("nRECOPI"));
    REGISTRO("|L109|") grupos().ICMSComb(item().Prod.comb.ICMS);
    REGISTRO("|L114|") grupos().ICMSInter(item().Prod.comb.ICMSInter);
    REGISTRO("|L117|") grupos().ICMSCons(item().Prod.comb.ICMSCons);
}

void TNFeRTXT::lerImpostos()
{
    const double v = FNFe.infNFe.Versao();
    REGISTRO("|M|") item().Imposto.vTotTrib = valor(QStringLiteral("vTotTrib"));
    REGISTRO("|N02|N03|N04|N05|N06|N07|N08|N09|N10|N10A|N10B|N10C|N10D|N10E|N10F|N10G|N10H|") {
        // Every ICMS record reads the whole list: fields its version's record lacks read
        // as empty.
        TICMS &i = item().Imposto.ICMS;
        i.orig = codigo(StrToOrigemMercadoria, QStringLiteral("orig"));
        i.CST = codigo(StrToCSTIcms, QStringLiteral("CST"));
        i.CSOSN = codigo(StrToCSOSNIcms, QStringLiteral("CSOSN"));
        i.modBC = codigo(StrToDeterminacaoBaseIcms, QStringLiteral("modBC"));
        i.pRedBC = valor(QStringLiteral("pRedBC"));
        i.vBC = valor(QStringLiteral("vBC"));
        i.pICMS = valor(QStringLiteral("pICMS"));
        i.vICMS = valor(QStringLiteral("vICMS"));
        i.modBCST = codigo(StrToDeterminacaoBaseIcmsST, QStringLiteral("modBCST"));
        i.pMVAST = valor(QStringLiteral("pMVAST"));
        i.pRedBCST = valor(QStringLiteral("pRedBCST"));
        i.vBCST = valor(QStringLiteral("vBCST"));
        i.pICMSST = valor(QStringLiteral("pICMSST"));
        i.vICMSST = valor(QStringLiteral("vICMSST"));
        i.UFST = texto(QStringLiteral("UFST"));
        i.pBCOp = valor(QStringLiteral("pBCOp"));
        i.vBCSTRet = valor(QStringLiteral("vBCSTRet"));
        i.vICMSSTRet = valor(QStringLiteral("vICMSSTRet"));
        i.motDesICMS = codigo(StrToMotivoDesoneracaoICMS, QStringLiteral("motDesICMS"));
        i.pCredSN = valor(QStringLiteral("pCredSN"));
        i.vCredICMSSN = valor(QStringLiteral("vCredICMSSN"));
        i.vBCSTDest = valor(QStringLiteral("vBCSTDest"));
        i.vICMSSTDest = valor(QStringLiteral("vICMSSTDest"));
        i.vICMSDeson = valor(QStringLiteral("vICMSDeson"));
        // The deferral of a CST 51 (its record since layout 3.10).
        if (v >= 3.10) {
            i.vICMSOp = valor(QStringLiteral("vICMSOp"));
            i.pDif = valor(QStringLiteral("pDif"));
            i.vICMSDif = valor(QStringLiteral("vICMSDif"));
        }
        if (v >= 4.00) {
            i.pFCP = valor(QStringLiteral("pFCP"));
            i.vFCP = valor(QStringLiteral("vFCP"));
            i.vBCFCP = valor(QStringLiteral("vBCFCP"));
            i.vBCFCPST = valor(QStringLiteral("vBCFCPST"));
            i.pFCPST = valor(QStringLiteral("pFCPST"));
            i.vFCPST = valor(QStringLiteral("vFCPST"));
            i.pST = valor(QStringLiteral("pST"));
            i.vICMSSubstituto = valor(QStringLiteral("vICMSSubstituto"));
            i.vBCFCPSTRet = valor(QStringLiteral("vBCFCPSTRet"));
            i.pFCPSTRet = valor(QStringLiteral("pFCPSTRet"));
            i.vFCPSTRet = valor(QStringLiteral("vFCPSTRet"));
            i.pRedBCEfet = valor(QStringLiteral("pRedBCEfet"));
            i.vBCEfet = valor(QStringLiteral("vBCEfet"));
            i.pICMSEfet = valor(QStringLiteral("pICMSEfet"));
            i.vICMSEfet = valor(QStringLiteral("vICMSEfet"));
        }
        // These two ids have further fields. They are read after the shared list, so where both
        // set the same property, the value from the specific group wins.
        if (FID == QLatin1String("N10A"))
            grupos().ICMSPart(i);
        else if (FID == QLatin1String("N10B"))
            grupos().ICMSST(i);
    }
    REGISTRO("|NA|") {
        TICMSUFDest &d = item().Imposto.ICMSUFDest;
        d.vBCUFDest = valor(QStringLiteral("vBCUFDest"));
        if (v >= 4.00)
            d.vBCFCPUFDest = valor(QStringLiteral("vBCFCPUFDest"));
        d.pFCPUFDest = valor(QStringLiteral("pFCPUFDest"));
        d.vFCPUFDest = valor(QStringLiteral("vFCPUFDest"));
        d.pICMSUFDest = valor(QStringLiteral("pICMSUFDest"));
        d.pICMSInter = valor(QStringLiteral("pICMSInter"));
        d.pICMSInterPart = valor(QStringLiteral("pICMSInterPart"));
        d.vICMSUFDest = valor(QStringLiteral("vICMSUFDest"));
        d.vICMSUFRemet = valor(QStringLiteral("vICMSUFRemet"));
    }
    REGISTRO("|O|") {
        TIPI &ipi = item().Imposto.IPI;
        if (v < 4.00)
            ipi.clEnq = texto(QStringLiteral("clEnq"));
        ipi.CNPJProd = texto(QStringLiteral("CNPJProd"));
        ipi.cSelo = texto(QStringLiteral("cSelo"));
        ipi.qSelo = inteiro(QStringLiteral("qSelo"));
        ipi.cEnq = texto(QStringLiteral("cEnq"));
    }
    REGISTRO("|O07|") {
        // O07 brings the CST and the tax value, and the O10 (base and rate) or O11 (quantity and
        // unit value) record after it brings the calculation.
        TIPI &ipi = item().Imposto.IPI;
        ipi.CST = codigo(StrToCstIpi, QStringLiteral("CST"));
        ipi.vIPI = valor(QStringLiteral("vIPI"));
    }
    REGISTRO("|O08|") item().Imposto.IPI.CST = codigo(StrToCstIpi, QStringLiteral("CST"));
    REGISTRO("|O10|O11|") {
        TIPI &ipi = item().Imposto.IPI;
        if (FID == QLatin1String("O10")) {
            ipi.vBC = valor(QStringLiteral("vBC"));
            ipi.pIPI = valor(QStringLiteral("pIPI"));
        } else {
            ipi.qUnid = valor(QStringLiteral("qUnid"), tcDe4);
            ipi.vUnid = valor(QStringLiteral("vUnid"), tcDe4);
        }
        // The value is replaced only by a non-zero one. If O07 gave 12.50 and O10 leaves vIPI
        // empty, 12.50 stays.
        const Currency vIPI = valor(QStringLiteral("vIPI"));
        if (!vIPI.isZero())
            ipi.vIPI = vIPI;
    }
    REGISTRO("|P|") grupos().II(item().Imposto.II);
    // Q02 is calculated by rate, Q03 by quantity, Q04 has only the CST, and Q05 gives CST and
    // value, with its calculation following in Q07 or Q10.
    REGISTRO("|Q02|Q03|Q04|Q05|") {
        TPIS &p = item().Imposto.PIS;
        p.CST = codigo(StrToCstPis, QStringLiteral("CST"));
        if (FID == QLatin1String("Q02")) {
            p.vBC = valor(QStringLiteral("vBC"));
            p.pPIS = valor(QStringLiteral("pPIS"));
        } else if (FID == QLatin1String("Q03")) {
            p.qBCProd = valor(QStringLiteral("qBCProd"), tcDe4);
            p.vAliqProd = valor(QStringLiteral("vAliqProd"), tcDe4);
        }
        if (FID != QLatin1String("Q04"))
            p.vPIS = valor(QStringLiteral("vPIS"));
    }
    REGISTRO("|Q07|") {
        TPIS &p = item().Imposto.PIS;
        p.vBC = valor(QStringLiteral("vBC"));
        p.pPIS = valor(QStringLiteral("pPIS"));
        // Before 3.10 the value already read from Q05 is kept; from 3.10 on, the one in this
        // record replaces it.
        if (v >= 3.10)
            p.vPIS = valor(QStringLiteral("vPIS"));
    }
    REGISTRO("|Q10|") {
        TPIS &p = item().Imposto.PIS;
        p.qBCProd = valor(QStringLiteral("qBCProd"), tcDe4);
        p.vAliqProd = valor(QStringLiteral("vAliqProd"), tcDe4);
    }
    REGISTRO("|R|") item().Imposto.PISST.vPIS = valor(QStringLiteral("vPIS"));
    REGISTRO("|R02|") {
        TPISST &p = item().Imposto.PISST;
        p.vBc = valor(QStringLiteral("vBC"));
        p.pPis = valor(QStringLiteral("pPIS"));
    }
    REGISTRO("|R04|") {
        TPISST &p = item().Imposto.PISST;
        p.qBCProd = valor(QStringLiteral("qBCProd"), tcDe4);
        p.vAliqProd = valor(QStringLiteral("vAliqProd"), tcDe4);
    }
    REGISTRO("|S02|S03|S04|S05|") {
        TCOFINS &c = item().Imposto.COFINS;
        c.CST = codigo(StrToCstCofins, QStringLiteral("CST"));
        if (FID == QLatin1String("S02")) {
            c.vBC = valor(QStringLiteral("vBC"));
            c.pCOFINS = valor(QStringLiteral("pCOFINS"));
        } else if (FID == QLatin1String("S03")) {
            c.vBC = valor(QStringLiteral("vBC"));
            c.qBCProd = valor(QStringLiteral("qBCProd"), tcDe4);
            c.vAliqProd = valor(QStringLiteral("vAliqProd"), tcDe4);
        }
        if (FID != QLatin1String("S04"))
            c.vCOFINS = valor(QStringLiteral("vCOFINS"));
    }
    // Sets only the base and rate; the COFINS value stays as S05 gave it. The same holds for the
    // quantity form in S09.
    REGISTRO("|S07|") {
        TCOFINS &c = item().Imposto.COFINS;
        c.vBC = valor(QStringLiteral("vBC"));
        c.pCOFINS = valor(QStringLiteral("pCOFINS"));
    }
    REGISTRO("|S09|") {
        TCOFINS &c = item().Imposto.COFINS;
        c.qBCProd = valor(QStringLiteral("qBCProd"), tcDe4);
        c.vAliqProd = valor(QStringLiteral("vAliqProd"), tcDe4);
    }
    REGISTRO("|T|") item().Imposto.COFINSST.vCOFINS = valor(QStringLiteral("vCOFINS"));
    REGISTRO("|T02|") {
        TCOFINSST &c = item().Imposto.COFINSST;
        c.vBC = valor(QStringLiteral("vBC"));
        c.pCOFINS = valor(QStringLiteral("pCOFINS"));
    }
    REGISTRO("|T04|") {
        TCOFINSST &c = item().Imposto.COFINSST;
        c.qBCProd = valor(QStringLiteral("qBCProd"), tcDe4);
        c.vAliqProd = valor(QStringLiteral("vAliqProd"), tcDe4);
    }
    REGISTRO("|U|") grupos().ISSQN(item().Imposto.ISSQN);
    REGISTRO("|UA|") {
        // The returned-goods fields belong to the item itself, not to its tax group.
        TDetCollectionItem &det = item();
        det.pDevol = valor(QStringLiteral("pDevol"));
        det.vIPIDevol = valor(QStringLiteral("vIPIDevol"));
    }
}

void TNFeRTXT::lerTotaisETransporte()
{
    TICMSTot &t = FNFe.Total.ICMSTot;
    REGISTRO("|W02|") grupos().ICMSTot(t);
    // W04C carries the three interstate totals together, while W04E and W04G each carry one and
    // leave the others as they are.
    REGISTRO("|W04C|") {
        t.vICMSUFDest = valor(QStringLiteral("vICMSUFDest"));
        t.vICMSUFRemet = valor(QStringLiteral("vICMSUFRemet"));
        t.vFCPUFDest = valor(QStringLiteral("vFCPUFDest"));
    }
    REGISTRO("|W04E|") t.vICMSUFDest = valor(QStringLiteral("vICMSUFDest"));
    REGISTRO("|W04G|") t.vICMSUFRemet = valor(QStringLiteral("vICMSUFRemet"));
    // A record of an older version lacks the later fields: they read as empty.
    REGISTRO("|W17|") grupos().ISSQNtot(FNFe.Total.ISSQNtot, true);
    REGISTRO("|W23|") grupos().retTrib(FNFe.Total.retTrib);

    TTransp &tr = FNFe.Transp;
    REGISTRO("|X|") tr.modFrete = codigo(StrToModalidadeFrete, QStringLiteral("modFrete"));
    REGISTRO("|X03|") grupos().transporta(tr.Transporta);
    REGISTRO("|X04|") tr.Transporta.CNPJCPF = texto(QStringLiteral("CNPJ"));
    REGISTRO("|X05|") tr.Transporta.CNPJCPF = texto(QStringLiteral("CPF"));
    REGISTRO("|X11|") {
        TretTransp &r = tr.retTransp;
        grupos().retTransp(r);
        // Read as text and converted strictly, unlike the other municipality codes: an empty or
        // non-numeric value raises here instead of becoming 0.
        const QString municipio = texto(QStringLiteral("cMunFG"));
        bool ok = false;
        r.cMunFG = municipio.toInt(&ok);
        if (!ok)
            throw ConversionError(erroCampo(QStringLiteral("cMunFG"), municipio));
    }
    REGISTRO("|X18|") grupos().vehicle(tr.veicTransp);
    REGISTRO("|X22|") {
        grupos().vehicle(*tr.Reboque.New());
        // Each X22 adds a trailer, but wagon and ferry are single properties of the transport, so
        // the last X22 decides them, even when its fields are empty.
        tr.vagao = texto(QStringLiteral("vagao"));
        tr.balsa = texto(QStringLiteral("balsa"));
    }
    REGISTRO("|X26|") grupos().vol(*tr.Vol.New());
    REGISTRO("|X33|") {
        // A seal goes to the last volume read; an X33 before any X26 raises an Error.
        ultimo(tr.Vol, "X26").Lacres.New()->nLacre = texto(QStringLiteral("nLacre"));
    }
}

void TNFeRTXT::lerFinais()
{
    const double v = FNFe.infNFe.Versao();
    REGISTRO("|Y02|") grupos().fat(FNFe.Cobr.Fat);
    REGISTRO("|Y07|") grupos().dup(*FNFe.Cobr.Dup.New());
    REGISTRO("|YA|") {
        TpagCollectionItem &p = *FNFe.pag.New();
        if (v >= 4.00)
            p.indPag = codigo(StrToIndicadorPagamento, QStringLiteral("indPag"));
        p.tPag = codigo(StrToFormaPagamento, QStringLiteral("tPag"));
        p.vPag = valor(QStringLiteral("vPag"));
        p.tpIntegra = codigo(StrTotpIntegra, QStringLiteral("card"));
        p.CNPJ = texto(QStringLiteral("CNPJ"));
        p.tBand = codigo(StrToBandeiraCartao, QStringLiteral("tBand"));
        // Keeps whether the text named a card brand at all, which the converted enumeration value
        // alone does not tell.
        p.tBandInformada = !texto(QStringLiteral("tBand")).isEmpty();
        p.cAut = texto(QStringLiteral("cAut"));
    }
    // The change is one value for the whole payment list, so it is stored on the list and not on a
    // payment.
    REGISTRO("|YA09|") FNFe.pag.vTroco = valor(QStringLiteral("vTroco"));
    REGISTRO("|Z|") {
        FNFe.InfAdic.infAdFisco = texto(QStringLiteral("infAdFisco"));
        FNFe.InfAdic.infCpl = texto(QStringLiteral("infCpl"));
    }
    REGISTRO("|Z04|") {
        TobsContCollectionItem &o = *FNFe.InfAdic.obsCont.New();
        o.xCampo = texto(QStringLiteral("xCampo"));
        o.xTexto = texto(QStringLiteral("xTexto"));
    }
    REGISTRO("|Z07|") {
        TobsFiscoCollectionItem &o = *FNFe.InfAdic.obsFisco.New();
        o.xCampo = texto(QStringLiteral("xCampo"));
        o.xTexto = texto(QStringLiteral("xTexto"));
    }
    REGISTRO("|Z10|") {
        TprocRefCollectionItem &p = *FNFe.InfAdic.procRef.New();
        p.nProc = texto(QStringLiteral("nProc"));
        p.indProc = codigo(StrToIndicadorProcesso, QStringLiteral("indProc"));
    }
    REGISTRO("|ZA|") grupos().exporta(FNFe.exporta);
    REGISTRO("|ZB|") grupos().compra(FNFe.compra);
    REGISTRO("|ZC|") grupos().cana(FNFe.cana);
    // Daily supplies and deductions are appended to the lists inside the sugar cane group, so each
    // ZC04 or ZC10 line gives one more entry.
    REGISTRO("|ZC04|") {
        TForDiaCollectionItem &f = *FNFe.cana.fordia.New();
        f.dia = inteiro(QStringLiteral("dia"));
        f.qtde = valor(QStringLiteral("qtde"), tcDe10);
    }
    REGISTRO("|ZC10|") {
        TDeducCollectionItem &d = *FNFe.cana.deduc.New();
        d.xDed = texto(QStringLiteral("xDed"));
        d.vDed = valor(QStringLiteral("vDed"));
    }
    REGISTRO("|ZD|") {
        TinfRespTec &r = FNFe.infRespTec;
        r.CNPJ = texto(QStringLiteral("CNPJ"));
        r.xContato = texto(QStringLiteral("xContato"));
        r.email = texto(QStringLiteral("email"));
        r.fone = texto(QStringLiteral("fone"));
    }
}

#undef REGISTRO
