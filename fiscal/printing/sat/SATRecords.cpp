/*
 * Keeps the SAT component's settings, works out the folders of saved documents and splits the
 * device's answers into typed values. Both settings classes keep a pointer to their owner, which
 * they do not free, and call it for the issuer CNPJ, the model name, the folder hook and the
 * signature library. An answer is first split by TTucaSATResposta; the field list of a status
 * answer can then go to DecodificarStatusOperacional, which fills a status record and the LAN part
 * of a TRede. Short or malformed answers give default values instead of raising.
 */
#include "fiscal/printing/sat/SATRecords.h"

#include "dfe/model/FiscalText.h"
#include "fiscal/printing/sat/Rede.h"
#include "platform/Format.h"
#include "platform/os/ProgramFolder.h"

namespace {

const QString kDonoInvalido = QStringLiteral("Dono de TTucaSATConfig deve ser TTucaSAT");

// Runs in the constructors' initialiser lists, so a null owner raises before the record exists and
// the other methods use FOwner without testing it. The owner must outlive the record.
SatRecordsOwner *exigirDono(SatRecordsOwner *dono)
{
    if (!dono)
        throw ETucaSATErro(kDonoInvalido);
    return dono;
}

// A folder as stored: trimmed, without separators at its end.
QString semSeparadorFinal(const QString &pasta)
{
    // Trimming comes first, or a blank after the last separator would hide it from the loop:
    // "/sat/vendas// " becomes "/sat/vendas". A value made only of separators ends up empty, which
    // the folder getters then replace with their default.
    QString p = pasta.trimmed();
    while (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

QString comSeparador(const QString &pasta)
{
    // An empty folder stays empty, because a lone "/" would point at the root.
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')))
        return pasta;
    return pasta + QLatin1Char('/');
}

int inteiroOuZero(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

constexpr CodeRow<TTucaSATStatusLan> kStatusLan[] = {
    {lanCONECTADO, "CONECTADO"}, {lanNAO_CONECTADO, "NAO_CONECTADO"},
};
constexpr CodeRow<TTucaSATNivelBateria> kNivelBateria[] = {
    {batALTO, "ALTO"}, {batMEDIO, "MEDIO"}, {batBAIXO, "BAIXO"},
};
constexpr CodeRow<TTucaSATEstadoOperacao> kEstadoOperacao[] = {
    {opDESBLOQUEADO, "DESBLOQUEADO"}, {opBLOQUEIO_SEFAZ, "BLOQUEIO_SEFAZ"},
    {opBLOQUEIO_CONTRIBUINTE, "BLOQUEIO_CONTRIBUINTE"}, {opBLOQUEIO_AUTONOMO, "BLOQUEIO_AUTONOMO"},
    {opBLOQUEIO_DESATIVACAO, "BLOQUEIO_DESATIVACAO"},
};

} // namespace

// Document settings

TTucaSATConfig::TTucaSATConfig(SatRecordsOwner *AOwner) : FOwner(exigirDono(AOwner))
{
    Clear();
}

void TTucaSATConfig::SetXmlSignLib(TSSLXmlSignLib value)
{
    FXmlSignLib = value;
    // The owner is told on each set, even when the value is unchanged. Clear writes the field
    // directly, so the constructor makes no call on an owner that may itself still be under
    // construction.
    FOwner->satSetXmlSignLib(value);
}

void TTucaSATConfig::SetEhUTF8(bool value)
{
    if (value)
        PaginaDeCodigo = 65001;
    else if (PaginaDeCodigo == 65001)
        PaginaDeCodigo = 0;
}

void TTucaSATConfig::Clear()
{
    emit_CNPJ.clear();
    emit_cRegTrib = RTSimplesNacional;
    emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
    emit_IE.clear();
    emit_IM.clear();
    emit_indRatISSQN = irSim;
    ide_CNPJ.clear();
    ide_numeroCaixa = 0;
    infCFe_versaoDadosEnt = 0.07;
    ide_tpAmb = taHomologacao;
    ArqSchema.clear();
    FXmlSignLib = xsNone;
}

// Saved-file settings

TTucaSATConfigArquivos::TTucaSATConfigArquivos(SatRecordsOwner *AOwner)
    : FOwner(exigirDono(AOwner))
{
    Clear();
}

QString TTucaSATConfigArquivos::pastaPadrao(QString &pasta, const QString &nome)
{
    // pasta refers to the caller's field, so the default is stored there and later reads return
    // it. The name is appended as it is: the program folder has to bring its own separator.
    if (pasta.isEmpty())
        pasta = ProgramFolder::path() + nome;
    return pasta;
}

QString TTucaSATConfigArquivos::PastaCFeVenda()
{
    return pastaPadrao(FPastaCFeVenda, QStringLiteral("Vendas"));
}

void TTucaSATConfigArquivos::SetPastaCFeVenda(const QString &value)
{
    FPastaCFeVenda = semSeparadorFinal(value);
}

QString TTucaSATConfigArquivos::PastaCFeCancelamento()
{
    return pastaPadrao(FPastaCFeCancelamento, QStringLiteral("Cancelamentos"));
}

void TTucaSATConfigArquivos::SetPastaCFeCancelamento(const QString &value)
{
    FPastaCFeCancelamento = semSeparadorFinal(value);
}

QString TTucaSATConfigArquivos::PastaEnvio()
{
    return pastaPadrao(FPastaEnvio, QStringLiteral("Enviado"));
}

void TTucaSATConfigArquivos::SetPastaEnvio(const QString &value)
{
    FPastaEnvio = semSeparadorFinal(value);
}

void TTucaSATConfigArquivos::SetSepararPorMes(bool value)
{
    FSepararPorMes = value;
    if (!value)
        FSepararPorDia = false;
}

void TTucaSATConfigArquivos::SetSepararPorDia(bool value)
{
    // The order of the two setters matters: day on and then month off ends with both off, while
    // month off and then day on ends with both on. Turning the day off leaves the month as it was.
    FSepararPorDia = value;
    if (value)
        FSepararPorMes = true;
}

void TTucaSATConfigArquivos::Clear()
{
    FPastaCFeVenda.clear();
    FPastaCFeCancelamento.clear();
    SalvarCFe = false;
    SalvarCFeCanc = false;
    SalvarEnvio = false;
    SepararPorCNPJ = false;
    SepararPorModelo = false;
    FSepararPorMes = false;
    FSepararPorDia = false;
    PrefixoArqCFe = QStringLiteral("AD");
    PrefixoArqCFeCanc = QStringLiteral("ADC");
}

QString TTucaSATConfigArquivos::CalcPath(const QString &APath, const QString &CNPJ,
                                         const QDateTime &Data)
{
    // The fallback goes through the getter, so an unset sales folder receives its default here as
    // well.
    QString p = APath.trimmed().isEmpty() ? PastaCFeVenda() : APath.trimmed();

    if (SepararPorCNPJ) {
        // Only digits are kept, since the "/" of a formatted CNPJ would open a further folder
        // level. Without digits the issuer's CNPJ is used, and if that has none either the level
        // is left out.
        QString c = Format::onlyDigits(CNPJ);
        if (c.isEmpty())
            c = Format::onlyDigits(FOwner->satIssuerCnpj());
        if (!c.isEmpty())
            p = comSeparador(p) + c;
    }
    if (SepararPorModelo)
        p = comSeparador(p) + FOwner->satModelName();

    if (SepararPorAno || FSepararPorMes || FSepararPorDia) {
        // An invalid date, or the day that is zero in the OLE date count, is taken as not given,
        // and today's date names the folders.
        const QDate d = Data.isValid() && Data.date() != QDate(1899, 12, 30)
            ? Data.date() : QDate::currentDate();
        const QString ano = QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        const QString mes = QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
        const QString dia = QString::number(d.day()).rightJustified(2, QLatin1Char('0'));
        if (SepararPorAno)
            p = comSeparador(p) + ano;
        if (FSepararPorMes) {
            // For March 2024 the month folder is "03" beneath a "2024" folder, but "202403" when
            // years are not separated, so that months of different years do not mix.
            p = comSeparador(p) + (SepararPorAno ? mes : ano + mes);
            if (FSepararPorDia)
                p = comSeparador(p) + dia;
        }
    }

    // The hook comes last, so it sees every level already added and may replace the whole path. It
    // gets CNPJ and Data as the caller passed them, not the substitutes used above; the final
    // separator is added after it.
    FOwner->satCalcPath(p, CNPJ, Data);
    return comSeparador(p);
}

// Operational status

void TTucaSATStatus::Clear()
{
    *this = TTucaSATStatus();
}

QString TTucaSATStatus::StatusLanToStr(TTucaSATStatusLan value)
{
    return EnumToStrByTable<TTucaSATStatusLan>(value, kStatusLan);
}

QString TTucaSATStatus::NivelBateriaToStr(TTucaSATNivelBateria value)
{
    return EnumToStrByTable<TTucaSATNivelBateria>(value, kNivelBateria);
}

QString TTucaSATStatus::EstadoOperacaoToStr(TTucaSATEstadoOperacao value)
{
    return EnumToStrByTable<TTucaSATEstadoOperacao>(value, kEstadoOperacao);
}

TTucaSATStatusLan TTucaSATStatus::StrToStatusLan(bool &, const QString &s)
{
    return s.toUpper() == QLatin1String("CONECTADO") ? lanCONECTADO : lanNAO_CONECTADO;
}

TTucaSATNivelBateria TTucaSATStatus::StrToNivelBateria(bool &ok, const QString &s)
{
    return StrToEnumByTable<TTucaSATNivelBateria>(ok, s, kNivelBateria);
}

TTucaSATEstadoOperacao TTucaSATStatus::StrToEstadoOperacao(bool &ok, const QString &s)
{
    return StrToEnumByTable<TTucaSATEstadoOperacao>(ok, s, kEstadoOperacao);
}

// Answers

void TTucaSATResposta::Clear()
{
    *this = TTucaSATResposta();
}

void TTucaSATResposta::SetRetornoStr(const QString &value)
{
    Clear();
    FRetornoStr = value;
    FRetornoLst = value.split(QLatin1Char('|'));
    const qsizetype n = FRetornoLst.size();
    if (n >= 2) {
        FnumeroSessao = inteiroOuZero(FRetornoLst[0]);
        FcodigoDeRetorno = inteiroOuZero(FRetornoLst[1]);
    }
    qsizetype k = 2;
    if (n >= 3) {
        const QString erro = FRetornoLst[2].trimmed();
        // The error code is an optional field, recognised by having exactly four digits. In
        // "1|06000|0000|ok|100|x" it is found, so k becomes 3 and the message is read from field
        // 3; in "1|08000|ok||" field 2 is already the message and k stays 2.
        if (erro.size() == 4 && FiscalText::isAllDigits(erro)) {
            FcodigoDeErro = erro.toInt();
            k = 3;
        }
    }
    // Message, SEFAZ code and SEFAZ message are taken only when all three fields exist; otherwise
    // the whole answer serves as the message, so the user still has something to read.
    if (n > k + 2) {
        FmensagemRetorno = FRetornoLst[k].trimmed();
        FcodigoSEFAZ = inteiroOuZero(FRetornoLst[k + 1]);
        FmensagemSEFAZ = FRetornoLst[k + 2].trimmed();
    } else {
        FmensagemRetorno = value;
    }
}

// Status answers

QDateTime SatDataHora(const QString &texto)
{
    const QString t = texto.trimmed();
    const auto parte = [&](int inicio, int tamanho) {
        bool ok = false;
        const int v = t.mid(inicio, tamanho).toInt(&ok);
        return ok ? v : 0;
    };
    // Eight digits alone give that day at midnight, because the missing time parts count as 0. An
    // empty text gives year, month and day 0, which QDate rejects, so the result is null.
    const QDate data(parte(0, 4), parte(4, 2), parte(6, 2));
    const QTime hora(parte(8, 2), parte(10, 2), parte(12, 2));
    if (!data.isValid() || !hora.isValid())
        return QDateTime();
    return QDateTime(data, hora);
}

void DecodificarStatusOperacional(const QStringList &campos, TTucaSATStatus &Status,
                                  TRede &Rede)
{
    Status.Clear();
    // Fields past the end read as empty, so a truncated answer needs no other check.
    const auto campo = [&](int i) { return i < campos.size() ? campos[i] : QString(); };
    bool ok = false;
    Status.NSERIE = campo(5);
    Rede.tipoLan = StrToTipoLan(ok, campo(6));
    Rede.lanIP = campo(7);
    Status.LAN_MAC = campo(8);
    Rede.lanMask = campo(9);
    Rede.lanGW = campo(10);
    Rede.lanDNS1 = campo(11);
    Rede.lanDNS2 = campo(12);
    Status.STATUS_LAN = TTucaSATStatus::StrToStatusLan(ok, campo(13));
    Status.NIVEL_BATERIA = TTucaSATStatus::StrToNivelBateria(ok, campo(14));
    Status.MT_TOTAL = campo(15);
    Status.MT_USADA = campo(16);
    Status.DH_ATUAL = SatDataHora(campo(17));
    Status.VER_SB = campo(18);
    Status.VER_LAYOUT = campo(19);
    Status.ULTIMO_CFe = campo(20);
    Status.LISTA_INICIAL = campo(21);
    // From here positions depend on the length: with 28 fields LISTA_FINAL is field 22, the dates
    // are 23 to 26 and the state is 27; with 27 fields the dates are 22 to 25 and the state is 26.
    int k = 22;
    if (campos.size() >= 28)
        Status.LISTA_FINAL = campo(k++);
    Status.DH_CFe = SatDataHora(campo(k));
    Status.DH_ULTIMA = SatDataHora(campo(k + 1));
    Status.CERT_EMISSAO = SatDataHora(campo(k + 2));
    Status.CERT_VENCIMENTO = SatDataHora(campo(k + 3));
    const QString estado = campo(k + 4).trimmed();
    // The state may come as a number or as a name. The number is cast straight to the enum, so "2"
    // gives opBLOQUEIO_CONTRIBUINTE, and reordering the enumerators would change what answers
    // mean.
    if (FiscalText::isAllDigits(estado)) {
        // A number beyond the known states reads as the first, as an unknown text does.
        const int n = estado.toInt();
        Status.ESTADO_OPERACAO = n >= opDESBLOQUEADO && n <= opBLOQUEIO_DESATIVACAO
            ? TTucaSATEstadoOperacao(n) : opDESBLOQUEADO;
    } else {
        Status.ESTADO_OPERACAO = TTucaSATStatus::StrToEstadoOperacao(ok, estado);
    }
}

QString NomeDLLNormalizado(const QString &valor)
{
    const QString v = valor.trimmed();
    if (v.isEmpty())
        return QStringLiteral("SAT.DLL");
    // The separator already there is kept and reused: "sat/" gives "sat/SAT.DLL".
    if (v.endsWith(QLatin1Char('/')) || v.endsWith(QLatin1Char('\\')))
        return v + QStringLiteral("SAT.DLL");
    return v;
}
