/*
 * Drives a SAT fiscal device through a replaceable driver and keeps the current sale, the
 * cancellation and the last answer in memory. A command sets fsComandoLog, IniciaComando checks
 * the state and draws a session number, an event handler or the driver supplies the answer, and
 * finalizar drops the busy flag, parses the answer into FResposta and compares session numbers.
 * executar wraps these steps for commands that need nothing in between. Sale and cancellation
 * answers are then decoded into FCFe and FCFeCanc, which printing, mail and file naming read. A
 * model must be set and Inicializar run before any device command.
 */
#include "fiscal/printing/sat/TucaSAT.h"

#include "fiscal/printing/sat/TucaSATDrivers.h"
#include "fiscal/printing/sat/TucaSATExtrato.h"
#include "dfe/services/security/DFeSSL.h"
#include "platform/Format.h"
#include "platform/net/DAVeZivo.h"
#include "platform/os/Cp1252.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QString kDeclaracaoUtf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

[[noreturn]] void falhar(const QString &msg)
{
    throw ETucaSATErro(msg);
}

QString parametroNaoInformado(const QString &nome)
{
    return QStringLiteral("Parâmetro: \"%1\" não informado").arg(nome);
}

} // namespace

// Replaces secrets and buyer documents with *** while keeping the tags around them, so a masked
// log line still shows which fields were present. DoLog passes its text through here, so a new
// secret field that can reach a log line needs a pattern of its own.
QString MascararSegredosSAT(const QString &ATexto)
{
    // The application's signature, and the network's pass phrase and passwords.
    static const QRegularExpression signAC(
        QStringLiteral("(<(signAC|codigo|senha|proxy_senha)>)[^<]*(</\\2>)"));
    // The lazy .*? with the dot matching line breaks reaches the first CPF or CNPJ after the dest
    // tag even when the XML is indented over several lines. Tags elsewhere, such as the issuer's
    // CNPJ ahead of dest, stay readable.
    static const QRegularExpression dest(
        QStringLiteral("(<dest>.*?<(?:CPF|CNPJ)>)[^<]*(</(?:CPF|CNPJ)>)"),
        QRegularExpression::DotMatchesEverythingOption);
    // These values come as a Nome and Valor pair, so the name selects the entry and the text of
    // the Valor that follows is what gets replaced.
    static const QRegularExpression parametro(QStringLiteral(
        "(<Nome>(?:codigoDeAtivacao|assinaturaCNPJs|certificado|novoCodigo|confNovoCodigo)"
        "</Nome>\\s*<Valor>)[^<]*(</Valor>)"));
    // The buyer's CNPJ or CPF of a sale or cancellation answer (its field 10).
    static const QRegularExpression resposta(
        QStringLiteral("(\\|0[67]000\\|(?:[^|]*\\|){8})\\d{11,14}(?=\\|)"));
    QString t = ATexto;
    // Counting from zero, the session is field 0 and 06000 or 07000 is field 1; the eight skipped
    // fields are 2 to 9, which leaves the digits of field 10. The lookahead keeps the closing bar
    // in place.
    t.replace(resposta, QStringLiteral("\\1***"));
    t.replace(signAC, QStringLiteral("\\1***\\3"));
    t.replace(dest, QStringLiteral("\\1***\\2"));
    t.replace(parametro, QStringLiteral("\\1***\\2"));
    return t;
}

TTucaSAT::TTucaSAT()
    : FConfig(std::make_unique<TTucaSATConfig>(this)),
      FConfigArquivos(std::make_unique<TTucaSATConfigArquivos>(this)),
      FSAT(std::make_unique<TTucaSATClass>(this)), FSSL(std::make_unique<TDFeSSL>())
{
}

// The receipt object is not destroyed here; only its pointer back to this object is cleared, so
// that it does not dangle. The driver goes explicitly, while the other members of the object it
// was built with still exist.
TTucaSAT::~TTucaSAT()
{
    if (FExtrato && FExtrato->FTucaSAT == this)
        FExtrato->FTucaSAT = nullptr;
    FSAT.reset();
}

// --- settings -------------------------------------------------------------------------------

void TTucaSAT::SetModelo(TTucaSATModelo AValue)
{
    // Setting the current model again does nothing and is accepted even while initialised, because
    // this test comes before the one that refuses a change.
    if (AValue == FModelo)
        return;
    if (FInicializado)
        falhar(QStringLiteral("Não é possível mudar o Modelo com o SAT Inicializado"));
    if (AValue == mfe_Integrador_XML && !FIntegrador)
        falhar(QStringLiteral("Componente TucaIntegrador não atribuido a TucaSAT"));
    // The old driver is destroyed before the new one is built, so two drivers never exist side by
    // side here. A model without a case of its own, satNenhum included, gets the base
    // TTucaSATClass, which keeps FSAT usable for calls such as ModeloStr.
    FSAT.reset();
    switch (AValue) {
    case satDinamico_cdecl:
        FSAT = std::make_unique<TTucaSATDinamico_cdecl>(this);
        break;
    case satDinamico_stdcall:
        FSAT = std::make_unique<TTucaSATDinamico_stdcall>(this);
        break;
    case mfe_Integrador_XML:
        FSAT = std::make_unique<TTucaSATMFe_integrador_XML>(this);
        break;
    default:
        FSAT = std::make_unique<TTucaSATClass>(this);
        break;
    }
    FModelo = AValue;
}

void TTucaSAT::SetNomeDLL(const QString &AValue)
{
    if (AValue == FNomeDLL)
        return;
    FNomeDLL = NomeDLLNormalizado(AValue);
}

// Keeps the link between the two objects the same on both sides: FExtrato here and FTucaSAT there.
// The old receipt object is released first, and a new one that belongs to another TTucaSAT is
// taken away from it, so a receipt object is linked to one TTucaSAT at a time. Null just undoes
// the link.
void TTucaSAT::SetExtrato(TTucaSATExtratoClass *AValue)
{
    if (AValue == FExtrato)
        return;
    if (FExtrato && FExtrato->FTucaSAT == this)
        FExtrato->FTucaSAT = nullptr;
    FExtrato = AValue;
    if (AValue && AValue->FTucaSAT != this) {
        // The nested call clears FExtrato in the other owner and AValue->FTucaSAT with it, and
        // returns before the new owner is stored below.
        if (AValue->FTucaSAT)
            AValue->FTucaSAT->SetExtrato(nullptr);
        AValue->FTucaSAT = this;
    }
}

// Clears the other side of the link, so a receipt object may be destroyed before or after its
// TTucaSAT.
TTucaSATExtratoClass::~TTucaSATExtratoClass()
{
    if (FTucaSAT && FTucaSAT->FExtrato == this)
        FTucaSAT->FExtrato = nullptr;
}

// Leaves the pointer changes to SetExtrato, which sets both sides. The call on the old owner also
// nulls FTucaSAT here, so the second call finds this object free.
void TTucaSATExtratoClass::SetTucaSAT(TTucaSAT *ASAT)
{
    if (ASAT == FTucaSAT)
        return;
    if (FTucaSAT)
        FTucaSAT->SetExtrato(nullptr);
    if (ASAT)
        ASAT->SetExtrato(this);
}

QString TTucaSAT::ModeloStr() const
{
    return FSAT->GetModeloStr();
}

// Asks the handler on each call and keeps no copy here; without a handler the code is empty.
// signAC works the same way.
QString TTucaSAT::codigoDeAtivacao() const
{
    QString chave;
    if (OnGetcodigoDeAtivacao)
        OnGetcodigoDeAtivacao(chave);
    return chave;
}

QString TTucaSAT::signAC() const
{
    QString chave;
    if (OnGetsignAC)
        OnGetsignAC(chave);
    return chave;
}

QString TTucaSAT::satIssuerCnpj() const
{
    return FConfig->emit_CNPJ;
}

// Lets the application change a folder through OnCalcPath; without a handler APath stays as it
// came in.
void TTucaSAT::satCalcPath(QString &APath, const QString &ACNPJ, const QDateTime &AData)
{
    if (OnCalcPath)
        OnCalcPath(APath, ACNPJ, AData);
}

void TTucaSAT::satSetXmlSignLib(TSSLXmlSignLib value)
{
    FSSL->SetSSLXmlSignLib(value);
}

// --- lifecycle ------------------------------------------------------------------------------

void TTucaSAT::SetInicializado(bool AValue)
{
    if (AValue)
        Inicializar();
    else
        DesInicializar();
}

void TTucaSAT::Inicializar()
{
    if (FInicializado)
        return;
    if (FModelo == satNenhum)
        falhar(QStringLiteral("Modelo de SAT não definido"));
    FSAT->Inicializar();
    DoLog(QStringLiteral("TucaSAT.Inicializado"));
    // The flag has to be set before the version is read below, because that sends a real command
    // and IniciaComando refuses commands while it is false.
    FInicializado = true;
    setAguardando(false, false);
    PrefixoCFe = QStringLiteral("CFe");
    // A configured layout version above zero is kept and the device is not asked. Otherwise the
    // version the device reports is stored, with 0 meaning that no minimum is demanded.
    if (FConfig->infCFe_versaoDadosEnt <= 0)
        FConfig->infCFe_versaoDadosEnt = VerificarVersaoSAT(0);
}

// The driver is closed first, so if it throws the object still counts as initialised. The decoded
// status, answer and network data are then dropped, since they describe a device no longer
// connected; FCFe and FCFeCanc are kept.
void TTucaSAT::DesInicializar()
{
    if (!FInicializado)
        return;
    FSAT->DesInicializar();
    DoLog(QStringLiteral("TucaSAT.DesInicializado"));
    FInicializado = false;
    FStatus.Clear();
    FResposta.Clear();
    FRede.Clear();
}

// Starts a new sale from the configuration, in FCFe when null is passed. It clears the document
// first, so items, buyer and payments must be filled in after this call and not before.
void TTucaSAT::InicializaCFe(TCFe *ACFe)
{
    TCFe &cfe = ACFe ? *ACFe : FCFe;
    cfe.Clear();
    cfe.ide.CNPJ = FConfig->ide_CNPJ;
    cfe.ide.tpAmb = FConfig->ide_tpAmb;
    cfe.ide.numeroCaixa = FConfig->ide_numeroCaixa;
    cfe.ide.signAC = signAC();
    cfe.ide.modelo = 59;
    cfe.Emit.CNPJ = FConfig->emit_CNPJ;
    cfe.Emit.IE = FConfig->emit_IE;
    cfe.Emit.IM = FConfig->emit_IM;
    cfe.Emit.cRegTrib = FConfig->emit_cRegTrib;
    cfe.Emit.cRegTribISSQN = FConfig->emit_cRegTribISSQN;
    cfe.Emit.indRatISSQN = FConfig->emit_indRatISSQN;
    cfe.infCFe.versaoDadosEnt = Currency::fromDouble(FConfig->infCFe_versaoDadosEnt);
}

// --- the frame ------------------------------------------------------------------------------

void TTucaSAT::setAguardando(bool valor, bool avisar)
{
    // The handler runs only when the flag really changes, and after the new value is stored, so it
    // can read the current state. Passing false for avisar changes the flag silently.
    const bool mudou = valor != FAguardandoResposta;
    FAguardandoResposta = valor;
    if (mudou && avisar && OnAguardandoRespostaChange)
        OnAguardandoRespostaChange();
}

// Draws a number from 0 to 999998, which fits the six digits used in file names. A handler
// receives the drawn number and may put its own in its place; finalizar then compares the answer
// with that one.
int TTucaSAT::GerarnumeroSessao()
{
    // A secure source: a session number is what ties an answer to its command.
    FnumeroSessao = int(QRandomGenerator::system()->bounded(999999));
    if (OnGetNumeroSessao)
        OnGetNumeroSessao(FnumeroSessao);
    return FnumeroSessao;
}

// Opens a command: refuses when not initialised or still busy, then resets the state of the
// previous one. Callers set fsComandoLog beforehand because it is written to the log here.
void TTucaSAT::IniciaComando()
{
    if (!FInicializado)
        falhar(QStringLiteral("TucaSAT não foi inicializado corretamente"));
    // Tested before a new number is drawn, so the message names the session still being waited
    // for.
    if (FAguardandoResposta)
        falhar(
            QStringLiteral("SAT ocupado!\r\nAguardando resposta da sessão %1").arg(FnumeroSessao));
    // An ordinary command checks no earlier session. ConsultarNumeroSessao sets its own value
    // after this call, as one set before it would be lost here.
    fsSessaoAVerificar = 0;
    GerarnumeroSessao();
    FRespostaComando.clear();
    QString linha = QStringLiteral("NumeroSessao: %1").arg(FnumeroSessao);
    if (!fsComandoLog.isEmpty())
        linha += QStringLiteral(" - Comando: ") + fsComandoLog;
    DoLog(linha);
    setAguardando(true);
}

// Picks the decoder by Windows code page number: 65001 is UTF-8 and 28591 is ISO 8859-1. Any other
// setting, zero included, falls back to Windows-1252.
QString TTucaSAT::DecodificarResposta(const QByteArray &ARetorno) const
{
    switch (FConfig->PaginaDeCodigo) {
    case 65001:
        return QString::fromUtf8(ARetorno);
    case 28591:
        return QString::fromLatin1(ARetorno);
    default:
        return Cp1252::decode(ARetorno);
    }
}

QString TTucaSAT::FinalizaComando(const QByteArray &ARetorno)
{
    return finalizar(DecodificarResposta(ARetorno));
}

// Closes a command and decides whether the answer belongs to it. An answer is accepted when its
// session is the one sent (S) or the one being looked up (V); with any other number, and
// ValidarNumeroSessaoResposta on, the device is asked again for the wanted session.
QString TTucaSAT::finalizar(const QString &resposta)
{
    FRespostaComando = resposta;
    // Must come before the session check, because the check may start a nested
    // ConsultarNumeroSessao, and IniciaComando would refuse it as busy.
    setAguardando(false);
    fsComandoLog.clear();
    QString linha = QStringLiteral("NumeroSessao: %1").arg(FnumeroSessao);
    if (!FRespostaComando.isEmpty())
        linha += QStringLiteral(" - Resposta:") + FRespostaComando;
    DoLog(linha);
    FResposta.SetRetornoStr(FRespostaComando);

    const int S = FnumeroSessao;
    const int R = FResposta.numeroSessao();
    const int V = fsSessaoAVerificar;
    if (R == S) {
        // The count is above zero only when the query belongs to a recovery after a mismatch. A
        // return code 11003 then ends the recovery with an error, whereas a lookup the application
        // made itself simply returns that answer.
        if (FResposta.codigoDeRetorno() == 11003 && V > 0 && fsErrosSessaoCount > 0)
            falhar(QStringLiteral("ERRO: SAT nao respondeu a sessao [%1]").arg(V));
    } else if (R == V) {
        if (V > 0)
            DoLog(QStringLiteral("   Sessao [%1] recuperada com sucesso").arg(V));
    } else {
        // The target stays the session first sent, even over several attempts. If 500 was sent and
        // 77 came back, session 500 is queried under a new number, say 612; there V is 500, so 500
        // or 612 is accepted and anything else asks for 500 again.
        const int T = V > 0 ? V : S;
        const QString M
            = QStringLiteral("ERRO: Sessao retornada pelo SAT [%1], diferente da enviada [%2].")
                  .arg(R)
                  .arg(S);
        DoLog(QStringLiteral("   ") + M);
        if (ValidarNumeroSessaoResposta) {
            ++fsErrosSessaoCount;
            // The count includes the mismatch just seen. With a limit of 2, the first and second
            // mismatch each start a query and the third raises the error.
            if (fsErrosSessaoCount > NumeroTentativasValidarSessao)
                falhar(M);
            DoLog(QStringLiteral("   Consultando Sessao [%1], tentativa: %2")
                      .arg(T)
                      .arg(fsErrosSessaoCount));
            // Saved because the nested command clears and refills FRespostaComando. Afterwards the
            // text is the first answer again, while FResposta keeps what the nested query parsed.
            const QString primeira = FRespostaComando;
            ConsultarNumeroSessao(T);
            FRespostaComando = primeira;
            return primeira;
        }
    }
    // Reached when the session was accepted or the check is switched off, so a later mismatch
    // starts counting from one again.
    fsErrosSessaoCount = 0;
    if (OnMensagemSEFAZ && (FResposta.codigoSEFAZ() > 0 || !FResposta.mensagemSEFAZ().isEmpty()))
        OnMensagemSEFAZ(FResposta.codigoSEFAZ(), FResposta.mensagemSEFAZ());
    return FRespostaComando;
}

// Runs one command from start to finish. The event handler goes first and may fill in the answer
// itself; the driver is called only if the answer is still empty, which lets an application route
// the command elsewhere.
QString TTucaSAT::executar(const std::function<QByteArray()> &driver,
                           const std::function<void(QString &)> &evento)
{
    IniciaComando();
    QString resposta;
    try {
        if (evento)
            evento(resposta);
        if (resposta.isEmpty())
            resposta = DecodificarResposta(driver());
    } catch (...) {
        // The busy flag must drop whatever the driver did.
        try {
            // An error raised while closing is discarded, so the caller receives the driver's or
            // handler's own exception from the rethrow below.
            finalizar(QString());
        } catch (...) {
        }
        throw;
    }
    // Stands outside the try block: an error that finalizar raises, such as a session mismatch,
    // goes straight to the caller and does not close the command a second time.
    return finalizar(resposta);
}

// Masks before anything else, so handler and file both receive the masked text. A handler that
// sets tratado suppresses the file, and so does an empty ArqLOG. A log file that cannot be opened
// is passed over, so logging does not stop a command.
void TTucaSAT::DoLog(const QString &AString)
{
    const QString texto = MascararSegredosSAT(AString);
    bool tratado = false;
    if (OnGravarLog)
        OnGravarLog(texto, tratado);
    if (tratado || ArqLOG.isEmpty())
        return;
    QFile f(ArqLOG);
    if (!f.open(QIODevice::Append))
        return;
    f.write(Cp1252::encode(
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz"))
        + QStringLiteral(" - ") + texto + QStringLiteral("\r\n")));
}

// Gives the UTF-8 bytes sent to the driver, adding the declaration unless the first 50 characters
// already name utf-8 after encoding. Case does not matter, since the text is lowered for the test
// only and the bytes come from the original.
QByteArray TTucaSAT::paraXmlUtf8(const QString &dados)
{
    const QString inicio = dados.left(50).toLower();
    const qsizetype enc = inicio.indexOf(QLatin1String("encoding"));
    if (enc >= 0 && inicio.indexOf(QLatin1String("utf-8"), enc) > enc)
        return dados.toUtf8();
    return (kDeclaracaoUtf8 + dados).toUtf8();
}

// --- commands -------------------------------------------------------------------------------

QString TTucaSAT::AssociarAssinatura(const QString &CNPJvalue, const QString &assinaturaCNPJs)
{
    // The CNPJ goes to the driver as digits only, so 12.345.678/0001-95 and 12345678000195 are the
    // same argument.
    const QString cnpj = Format::onlyDigits(CNPJvalue);
    fsComandoLog = QStringLiteral("AssociarAssinatura( %1, *** )").arg(cnpj);
    return executar([&] { return FSAT->AssociarAssinatura(cnpj, assinaturaCNPJs); });
}

QString TTucaSAT::AtivarSAT(int subComando, const QString &CNPJ, int cUF)
{
    const QString cnpj = Format::onlyDigits(CNPJ);
    fsComandoLog = QStringLiteral("AtivarSAT( %1, %2, %3 )").arg(subComando).arg(cnpj).arg(cUF);
    return executar([&] { return FSAT->AtivarSAT(subComando, cnpj, cUF); });
}

QString TTucaSAT::AtualizarSoftwareSAT()
{
    fsComandoLog = QStringLiteral("AtualizarSoftwareSAT");
    return executar([&] { return FSAT->AtualizarSoftwareSAT(); });
}

QString TTucaSAT::BloquearSAT()
{
    fsComandoLog = QStringLiteral("BloquearSAT");
    return executar([&] { return FSAT->BloquearSAT(); });
}

QString TTucaSAT::DesbloquearSAT()
{
    fsComandoLog = QStringLiteral("DesbloquearSAT");
    return executar([&] { return FSAT->DesbloquearSAT(); });
}

// Cancels the sale held in FCFe, so that sale must be loaded and carry its ID. The cancellation
// document is built first because the key passed on is the chCanc set there.
QString TTucaSAT::CancelarUltimaVenda()
{
    CFe2CFeCanc();
    const QString dados = QString::fromUtf8(FCFeCanc.GerarXML(true));
    return CancelarUltimaVenda(FCFeCanc.infCFe.chCanc, dados);
}

QString TTucaSAT::CancelarUltimaVenda(const QString &chaveArg, const QString &dadosArg)
{
    fsComandoLog = QStringLiteral("CancelarUltimaVenda( %1, %2 )").arg(chaveArg, dadosArg);
    const QString chave = chaveArg.trimmed();
    if (chave.isEmpty())
        falhar(parametroNaoInformado(QStringLiteral("chave")));
    const QString dados = dadosArg.trimmed();
    if (dados.isEmpty())
        falhar(parametroNaoInformado(QStringLiteral("dadosCancelamento")));
    const QByteArray xml = paraXmlUtf8(dados);
    // The copy is written before the session opens, so its name carries no session number, unlike
    // that of a sent sale. It comes from FCFeCanc and usually from chCanc, as the cancellation has
    // no ID of its own before the answer arrives.
    if (FConfigArquivos->SalvarEnvio) {
        const QString arq = CalcCFeCancNomeArq(FConfigArquivos->PastaEnvio(), QString(),
                                               QStringLiteral("-env"), QStringLiteral(".xml"));
        QFile f(arq);
        if (f.open(QIODevice::WriteOnly))
            f.write(xml);
        DoLog(QStringLiteral("  Gravando XML Cancelamento enviado: ") + arq);
    }
    const QString resposta
        = executar([&] { return FSAT->CancelarUltimaVenda(chave, xml); },
                   OnCancelarUltimaVenda ? std::function<void(QString &)>(
                       [&](QString &r) { OnCancelarUltimaVenda(QString::fromUtf8(xml), r); })
                                         : std::function<void(QString &)>());
    DecodificaRetorno7000();
    return resposta;
}

QString TTucaSAT::ComunicarCertificadoICPBRASIL(const QString &certificado)
{
    fsComandoLog = QStringLiteral("ComunicarCertificadoICPBRASIL( *** )");
    return executar([&] { return FSAT->ComunicarCertificadoICPBRASIL(certificado); });
}

// Text given here replaces the contents of FRede and is sent as it stands. Blank text means the
// settings already in FRede are turned into XML and sent.
QString TTucaSAT::ConfigurarInterfaceDeRede(const QString &dadosConfiguracao)
{
    QByteArray dados;
    if (!dadosConfiguracao.trimmed().isEmpty()) {
        dados = dadosConfiguracao.toUtf8();
        FRede.SetXMLString(dados);
    } else {
        dados = FRede.AsXMLString();
    }
    fsComandoLog = QStringLiteral("ConfigurarInterfaceDeRede( %1 )").arg(QString::fromUtf8(dados));
    return executar([&] { return FSAT->ConfigurarInterfaceDeRede(dados); });
}

// Asks the device for the answer to an earlier session. It serves the application directly and
// also finalizar, which uses it to recover after a mismatch.
QString TTucaSAT::ConsultarNumeroSessao(int cNumeroDeSessao)
{
    fsComandoLog = QStringLiteral("ConsultarNumeroSessao( %1 )").arg(cNumeroDeSessao);
    IniciaComando();
    // Set between opening the command and calling the driver, which is why this method does not go
    // through executar. With it finalizar accepts an answer bearing the queried session's number
    // as well as one bearing the new number.
    fsSessaoAVerificar = cNumeroDeSessao;
    QString resposta;
    try {
        if (OnConsultarNumeroSessao)
            OnConsultarNumeroSessao(QString::number(cNumeroDeSessao), resposta);
        if (resposta.isEmpty())
            resposta = DecodificarResposta(FSAT->ConsultarNumeroSessao(cNumeroDeSessao));
    } catch (...) {
        try {
            finalizar(QString());
        } catch (...) {
        }
        throw;
    }
    resposta = finalizar(resposta);
    // The recovered answer may be that of a sale or of a cancellation. Both decoders can be called
    // in a row because each returns at once unless the return code is its own.
    DecodificaRetorno6000();
    DecodificaRetorno7000();
    return resposta;
}

QString TTucaSAT::ConsultarSAT()
{
    fsComandoLog = QStringLiteral("ConsultarSAT");
    return executar([&] { return FSAT->ConsultarSAT(); },
                    OnConsultarSAT ? std::function<void(QString &)>(OnConsultarSAT)
                                   : std::function<void(QString &)>());
}

QString TTucaSAT::ConsultarStatusOperacional()
{
    fsComandoLog = QStringLiteral("ConsultarStatusOperacional");
    const QString resposta = executar(
        [&] { return FSAT->ConsultarStatusOperacional(); },
        OnConsultaStatusOperacional ? std::function<void(QString &)>(OnConsultaStatusOperacional)
                                    : std::function<void(QString &)>());
    decodificarStatus();
    return resposta;
}

// Fills FStatus and FRede on return code 10000 only. After any other answer they keep their
// earlier contents, so check the return code before relying on them.
void TTucaSAT::decodificarStatus()
{
    if (FResposta.codigoDeRetorno() == 10000)
        DecodificarStatusOperacional(FResposta.RetornoLst(), FStatus, FRede);
}

QString TTucaSAT::EnviarDadosVenda()
{
    return EnviarDadosVenda(QString::fromUtf8(FCFe.GerarXML(true)));
}

// Sends a sale given as XML and, on return code 6000, loads the document the device returned into
// FCFe. The command is opened here and not by executar because the name of the saved copy needs
// the session number IniciaComando draws.
QString TTucaSAT::EnviarDadosVenda(const QString &dadosVenda)
{
    const QString dados = dadosVenda.trimmed();
    fsComandoLog = QStringLiteral("EnviarDadosVenda( %1 )").arg(dados);
    if (dados.isEmpty())
        falhar(parametroNaoInformado(QStringLiteral("dadosVenda")));
    const QByteArray xml = paraXmlUtf8(dados);
    IniciaComando();
    QString resposta;
    try {
        if (FConfigArquivos->SalvarEnvio) {
            // The session is padded with zeros to six digits, so session 123 ends the name in
            // -000123, followed by -env.xml. The sale's ID is not used because the device has not
            // answered yet.
            const QString nome = FConfigArquivos->PrefixoArqCFe
                + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
                + QStringLiteral("-%1").arg(FnumeroSessao, 6, 10, QLatin1Char('0'));
            const QString arq = CalcCFeNomeArq(FConfigArquivos->PastaEnvio(), nome,
                                               QStringLiteral("-env"), QStringLiteral(".xml"));
            QFile f(arq);
            if (f.open(QIODevice::WriteOnly))
                f.write(xml);
            DoLog(QStringLiteral("  Gravando XML Venda enviado: ") + arq);
        }
        if (OnEnviarDadosVenda)
            OnEnviarDadosVenda(QString::fromUtf8(xml), resposta);
        // An answer set by OnEnviarDadosVenda above replaces the call to the device.
        if (resposta.isEmpty())
            resposta = DecodificarResposta(FSAT->EnviarDadosVenda(xml));
    } catch (...) {
        try {
            finalizar(QString());
        } catch (...) {
        }
        throw;
    }
    resposta = finalizar(resposta);
    DecodificaRetorno6000();
    return resposta;
}

// Writes the decoded log to the stream only on return code 15000 with a field at index 5;
// otherwise the stream is left untouched. The answer text is returned in both cases.
QString TTucaSAT::ExtrairLogs(QIODevice &AStream)
{
    fsComandoLog = QStringLiteral("ExtrairLogs");
    const QString resposta = executar([&] { return FSAT->ExtrairLogs(); },
                                      OnExtrairLogs ? std::function<void(QString &)>(OnExtrairLogs)
                                                    : std::function<void(QString &)>());
    if (FResposta.RetornoLst().size() > 5 && FResposta.codigoDeRetorno() == 15000) {
        // A buffer or file is emptied first, so nothing of an older, longer log remains after the
        // new one. Other devices are written from their current position.
        if (auto *buffer = qobject_cast<QBuffer *>(&AStream)) {
            buffer->buffer().clear();
            buffer->seek(0);
        } else if (auto *file = qobject_cast<QFile *>(&AStream)) {
            file->resize(0);
        }
        AStream.write(QByteArray::fromBase64(FResposta.RetornoLst().at(5).toLatin1()));
    }
    return resposta;
}

QString TTucaSAT::ExtrairLogs(QStringList &AStringList)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    const QString resposta = ExtrairLogs(buffer);
    AStringList = Cp1252::decode(buffer.data()).split(QRegularExpression(QStringLiteral("\r?\n")));
    // A log ending in a line break splits into one empty string too many: "a", "b" and "" for two
    // lines. The same step turns an empty log into an empty list.
    if (!AStringList.isEmpty() && AStringList.last().isEmpty())
        AStringList.removeLast();
    return resposta;
}

// Goes through the list version, so the file ends its lines in CR LF whatever breaks the device
// used. The name is checked before any command is sent.
QString TTucaSAT::ExtrairLogs(const QString &NomeArquivo)
{
    if (NomeArquivo.trimmed().isEmpty())
        falhar(QStringLiteral("Nome para Arquivo de Log não especificado"));
    QStringList linhas;
    const QString resposta = ExtrairLogs(linhas);
    QFile f(NomeArquivo);
    if (f.open(QIODevice::WriteOnly))
        f.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return resposta;
}

// Sends a test sale in the same frame as EnviarDadosVenda, but passes the text on as it is, with
// no trimming and no added declaration. On return code 9000 the returned document replaces the one
// in FCFe, so a sale still needed must be kept elsewhere first.
QString TTucaSAT::TesteFimAFim(const QString &dadosVenda)
{
    fsComandoLog = QStringLiteral("TesteFimAFim(%1 )").arg(dadosVenda);
    IniciaComando();
    QString resposta;
    try {
        if (FConfigArquivos->SalvarEnvio) {
            const QString nome = FConfigArquivos->PrefixoArqCFe
                + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
                + QStringLiteral("-%1").arg(FnumeroSessao, 6, 10, QLatin1Char('0'));
            const QString arq
                = CalcCFeNomeArq(FConfigArquivos->PastaEnvio(), nome, QStringLiteral("-teste-env"),
                                 QStringLiteral(".xml"));
            QFile f(arq);
            if (f.open(QIODevice::WriteOnly))
                f.write(dadosVenda.toUtf8());
            DoLog(QStringLiteral("  Gravando XML TesteFimAFim enviado: ") + arq);
        }
        resposta = DecodificarResposta(FSAT->TesteFimAFim(dadosVenda.toUtf8()));
    } catch (...) {
        try {
            finalizar(QString());
        } catch (...) {
        }
        throw;
    }
    resposta = finalizar(resposta);
    if (FResposta.codigoDeRetorno() == 9000 && FResposta.RetornoLst().size() > 5) {
        FCFe.SetXMLString(QByteArray::fromBase64(FResposta.RetornoLst().at(5).toLatin1()));
        if (FConfigArquivos->SalvarCFe) {
            const QString arq = CalcCFeNomeArq(FConfigArquivos->PastaCFeVenda(), QString(),
                                               QStringLiteral("-teste"), QStringLiteral(".xml"));
            FCFe.SaveToFile(arq);
            DoLog(QStringLiteral("  Gravando XML TesteFimAFim recebido: ") + arq);
        }
    }
    return resposta;
}

QString TTucaSAT::TrocarCodigoDeAtivacao(const QString &codigoDeAtivacaoOuEmergencia, int opcao,
                                         const QString &novoCodigo)
{
    fsComandoLog = QStringLiteral("TrocarCodigoDeAtivacao(***, %1, *** )").arg(opcao);
    return executar([&] {
        return FSAT->TrocarCodigoDeAtivacao(codigoDeAtivacaoOuEmergencia, opcao, novoCodigo);
    });
}

// Checks a sale against the schema file without opening a session or calling the driver, so it can
// run before Inicializar. Missing schema or data raises an error; a document that fails the schema
// is reported through the result and msgErro.
bool TTucaSAT::ValidarDadosVenda(const QString &dadosVenda, QString &msgErro)
{
    fsComandoLog = QStringLiteral("ValidarDadosVenda( %1 )").arg(dadosVenda);
    if (FConfig->ArqSchema.isEmpty())
        falhar(QStringLiteral("Config.ArqSchema não informado"));
    const QString dados = dadosVenda.trimmed();
    if (dados.isEmpty())
        falhar(parametroNaoInformado(QStringLiteral("dadosVenda")));
    // Copied from the configuration on each call, so a library chosen there since the last check
    // takes effect.
    FSSL->SetSSLXmlSignLib(FConfig->XmlSignLib());
    msgErro.clear();
    return FSSL->Validar(dados, FConfig->ArqSchema, msgErro);
}

// --- answers --------------------------------------------------------------------------------

void TTucaSAT::DecodificaRetorno6000()
{
    if (FResposta.codigoDeRetorno() != 6000 || FResposta.RetornoLst().size() <= 6)
        return;
    QByteArray xml = QByteArray::fromBase64(FResposta.RetornoLst().at(6).toLatin1());
    const qsizetype ini = xml.indexOf("<?");
    // A declaration is added only when the decoded XML has no <? ... ?> of its own.
    if (ini < 0 || xml.indexOf("?>", ini) < 0)
        xml.prepend(kDeclaracaoUtf8.toUtf8());
    FCFe.SetXMLString(xml);
    if (FConfigArquivos->SalvarCFe) {
        const QString arq = CalcCFeNomeArq(FConfigArquivos->PastaCFeVenda(), QString(), QString(),
                                           QStringLiteral(".xml"));
        // Saved after loading, because CalcCFeNomeArq builds folder and name from the issuer, date
        // and ID now in FCFe.
        FCFe.SaveToFile(arq);
        DoLog(QStringLiteral("  Gravando XML Venda recebido: ") + arq);
    }
}

// The counterpart for cancellations: return code 7000 and field 6 fill FCFeCanc, while FCFe keeps
// the cancelled sale.
void TTucaSAT::DecodificaRetorno7000()
{
    if (FResposta.codigoDeRetorno() != 7000 || FResposta.RetornoLst().size() <= 6)
        return;
    FCFeCanc.SetXMLString(QByteArray::fromBase64(FResposta.RetornoLst().at(6).toLatin1()));
    if (FConfigArquivos->SalvarCFeCanc) {
        const QString arq = CalcCFeCancNomeArq(FConfigArquivos->PastaCFeCancelamento(), QString(),
                                               QString(), QStringLiteral(".xml"));
        FCFeCanc.SaveToFile(arq);
        DoLog(QStringLiteral("  Gravando XML Cancelamento recebido: ") + arq);
    }
}

// Rebuilds FCFeCanc from the sale in FCFe, discarding whatever it held. The key is the prefix
// followed by the sale's ID, so ID 123 with prefix CFe gives CFe123.
void TTucaSAT::CFe2CFeCanc()
{
    FCFeCanc.Clear();
    FCFeCanc.infCFe.versao = FCFe.infCFe.versao.toDouble();
    FCFeCanc.infCFe.chCanc = PrefixoCFe + FCFe.infCFe.ID;
    FCFeCanc.infCFe.SetdEmi(FCFe.ide.dEmi());
    FCFeCanc.infCFe.SethEmi(FCFe.ide.hEmi());
    FCFeCanc.ide.CNPJ = FCFe.ide.CNPJ;
    FCFeCanc.ide.signAC = FCFe.ide.signAC;
    FCFeCanc.ide.numeroCaixa = FCFe.ide.numeroCaixa;
    FCFeCanc.Dest.CNPJCPF = FCFe.Dest.CNPJCPF;
}

// Builds a full file name and creates its folder if needed. An empty NomeArquivo means prefix plus
// the ID in FCFe. No separator is put between folder and name, so the path from CalcPath has to
// end with one.
QString TTucaSAT::CalcCFeNomeArq(const QString &Pasta, const QString &NomeArquivo,
                                 const QString &Sufixo, const QString &Extensao)
{
    const QString pasta = FConfigArquivos->CalcPath(Pasta, FCFe.Emit.CNPJ, FCFe.ide.dEmi());
    QDir().mkpath(pasta);
    const QString nome
        = NomeArquivo.isEmpty() ? FConfigArquivos->PrefixoArqCFe + FCFe.infCFe.ID : NomeArquivo;
    return pasta + nome + Sufixo + Extensao;
}

QString TTucaSAT::CalcCFeCancNomeArq(const QString &Pasta, const QString &NomeArquivo,
                                     const QString &Sufixo, const QString &Extensao)
{
    const QString pasta = FConfigArquivos->CalcPath(Pasta, FCFeCanc.Emit.CNPJ, FCFeCanc.ide.dEmi());
    QDir().mkpath(pasta);
    QString nome = NomeArquivo;
    // Before the device has answered there is no cancellation ID, so the digits of the cancelled
    // key stand in for it: CFe123 becomes 123.
    if (nome.isEmpty())
        nome = FConfigArquivos->PrefixoArqCFeCanc
            + (FCFeCanc.infCFe.ID.isEmpty() ? Format::onlyDigits(FCFeCanc.infCFe.chCanc)
                                            : FCFeCanc.infCFe.ID);
    return pasta + nome + Sufixo + Extensao;
}

// Reads the layout version from a fresh status query and raises an error when it is unreadable,
// not positive or below VersaoLayout. Zero skips the minimum: a device reporting 0.07 passes with
// 0 and fails with 0.08.
double TTucaSAT::VerificarVersaoSAT(double VersaoLayout)
{
    ConsultarStatusOperacional();
    if (FResposta.codigoDeRetorno() != 10000)
        falhar(QStringLiteral("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional"));
    QString texto = FStatus.VER_LAYOUT.trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double versao = texto.toDouble(&ok);
    if (texto.isEmpty() || !ok)
        versao = -1;
    if (versao <= 0)
        falhar(QStringLiteral("VerificarVersaoSAT: Falha ao ler versão do SAT"));
    if (VersaoLayout > 0 && versao < VersaoLayout)
        falhar(QStringLiteral("VerificarVersaoSAT: SAT não suporta a versão [%1]")
                   .arg(QString::number(VersaoLayout, 'f', 2)));
    return versao;
}

// --- printing and mail ----------------------------------------------------------------------

void TTucaSAT::ImprimirExtrato()
{
    if (!FExtrato)
        falhar(QStringLiteral("Nenhum componente \"TucaSATExtrato\" associado"));
    if (FCFe.infCFe.ID.isEmpty())
        falhar(QStringLiteral("Nenhum CFe carregado na memória"));
    FExtrato->ImprimirExtrato(nullptr);
}

void TTucaSAT::ImprimirExtratoResumido()
{
    if (!FExtrato)
        falhar(QStringLiteral("Nenhum componente \"TucaSATExtrato\" associado"));
    if (FCFe.infCFe.ID.isEmpty())
        falhar(QStringLiteral("Nenhum CFe carregado na memória"));
    FExtrato->ImprimirExtratoResumido(nullptr);
}

// Either document is enough here, whereas the two sale receipts insist on an ID in FCFe.
void TTucaSAT::ImprimirExtratoCancelamento()
{
    if (!FExtrato)
        falhar(QStringLiteral("Nenhum componente \"TucaSATExtrato\" associado"));
    if (FCFeCanc.infCFe.ID.isEmpty() && FCFe.infCFe.ID.isEmpty())
        falhar(QStringLiteral("Nenhum CFeCanc ou CFe carregado na memória"));
    FExtrato->ImprimirExtratoCancelamento(nullptr, nullptr);
}

// Builds and sends one message. The optional pointers may be null, which leaves out that part, and
// blank entries in the attachment and copy lists are skipped.
void TTucaSAT::EnviarEmail(const QString &sPara, const QString &sAssunto, const QString &NomeArq,
                           const QStringList *sMensagem, const QStringList *sCC,
                           const QStringList *Anexos, const QByteArray *StreamCFe)
{
    if (!MAIL)
        falhar(QStringLiteral("Componente DAVeZivo não associado"));
    // The mail object is reused, so recipients, body and attachments of an earlier message have to
    // go before new ones are added.
    MAIL->Clear();
    MAIL->AddAddress(sPara);
    MAIL->SetSubject(sAssunto);
    if (sMensagem) {
        const QString corpo = sMensagem->join(QStringLiteral("\r\n"));
        MAIL->SetIsHTML(true);
        MAIL->SetBody(corpo);
        QString simples = corpo;
        // The plain text alternative is the HTML body without its tags: <b>Total</b> becomes
        // Total.
        simples.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        MAIL->SetAltBody(simples);
    }
    if (StreamCFe)
        MAIL->AddAttachment(*StreamCFe, NomeArq);
    if (Anexos)
        for (const QString &a : *Anexos)
            if (!a.trimmed().isEmpty())
                MAIL->AddAttachmentFile(a);
    if (sCC)
        for (const QString &c : *sCC)
            if (!c.trimmed().isEmpty())
                MAIL->AddCC(c);
    MAIL->Send();
}

void TTucaSAT::EnviarEmail(const QString &sPara, const QString &sAssunto,
                           const QStringList *sMensagem, const QStringList *sCC,
                           const QStringList *Anexos)
{
    QStringList anexos;
    if (Anexos)
        anexos = *Anexos;
    // Prefers the XML text kept from loading, so the recipient gets the document as it was
    // received. It is generated from the fields only when there is none, as for a sale built in
    // memory.
    QByteArray xml = FCFe.XMLOriginal();
    if (xml.isEmpty())
        xml = FCFe.GerarXML(false);
    EnviarEmail(sPara, sAssunto, QStringLiteral("AD") + FCFe.infCFe.ID + QStringLiteral(".xml"),
                sMensagem, sCC, &anexos, &xml);
}
