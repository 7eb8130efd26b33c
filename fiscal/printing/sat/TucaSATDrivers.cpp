/*
 * Carries each SAT command to the device by one of two routes and hands the answer back as raw
 * bytes. One route binds the functions of the maker's library by name and calls them with C
 * strings; the other writes the arguments as name=value texts and sends them through the payment
 * integrator. Both read the activation code and the session number from the owning component at
 * the moment of the call, so the component must have set its session number first. The library
 * route needs LoadDLLFunctions before a command, while the integrator route is ready once the
 * driver is built.
 */
#include "fiscal/printing/sat/TucaSATDrivers.h"

#include "fiscal/printing/sat/TucaSAT.h"
#include "dfe/services/integrator/VFPe.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"

#include <QFileInfo>

namespace {

// Names looked up in the library, in the same order as the slots in LoadDLLFunctions: entry i here
// is bound to slot i there. A name added, removed or moved needs the same change in that list.
const char *const kFuncoes[] = {"AssociarAssinatura",
                                "AtivarSAT",
                                "AtualizarSoftwareSAT",
                                "BloquearSAT",
                                "CancelarUltimaVenda",
                                "ComunicarCertificadoICPBRASIL",
                                "ConfigurarInterfaceDeRede",
                                "ConsultarNumeroSessao",
                                "ConsultarSAT",
                                "ConsultarStatusOperacional",
                                "DesbloquearSAT",
                                "EnviarDadosVenda",
                                "ExtrairLogs",
                                "TesteFimAFim",
                                "TrocarCodigoDeAtivacao"};

const QString kForum = QStringLiteral("https://forum.brenta.com.br/tucasat");

// Text arguments go to the library in the Windows code page. The XML arguments do not pass through
// here: they arrive as bytes and are handed on unchanged.
QByteArray ansi(const QString &s)
{
    return Cp1252::encode(s);
}

// Copies the library's text into memory owned by Qt, so the answer no longer depends on the
// library's buffer after the call. A null pointer becomes an empty answer instead of being read,
// and the pointer is not freed here.
QByteArray resposta(const char *r)
{
    return r ? QByteArray(r) : QByteArray();
}

} // namespace

// --- base -----------------------------------------------------------------------------------

TTucaSATClass::TTucaSATClass(TTucaSAT *AOwner) : fpOwner(AOwner)
{
    // The methods below use the owner without testing it again, so a null one has to be stopped
    // here.
    if (!AOwner)
        throw ETucaSATErro(QStringLiteral("Essa Classe deve ser instanciada por TTucaSAT"));
}

TTucaSATClass::~TTucaSATClass() = default;

// Since the inherited Inicializar calls this, starting a driver that does not override it fails at
// once, before a command is tried. Unloading does nothing in the base, so DesInicializar can still
// be called.
void TTucaSATClass::LoadDLLFunctions()
{
    ErroNaoImplementado(QStringLiteral("LoadDLLFunctions"));
}

void TTucaSATClass::UnloadDLLFunctions() {}

// Read from the component at each use and not stored, so a load and its error text see the current
// name. Functions already bound stay with the library they came from until they are unloaded.
QString TTucaSATClass::GetNomeDLL() const
{
    return fpOwner->NomeDLL();
}

QString TTucaSATClass::LerCodigoDeAtivacao() const
{
    return fpOwner->codigoDeAtivacao();
}

// Only reads the number: drawing a new one for each command is the component's part of the work,
// so two calls within one command give the same session.
int TTucaSATClass::LerNumeroSessao() const
{
    return fpOwner->numeroSessao();
}

// Never returns, which is why the command methods below need no return statement after calling it.
// The model text comes through the virtual GetModeloStr, so the message names the actual driver
// when a derived class leaves a command out.
void TTucaSATClass::ErroNaoImplementado(const QString &operacao) const
{
    throw ETucaSATErro(QStringLiteral("Procedure: ") + operacao + QStringLiteral(" \r\n")
                       + QStringLiteral(" não implementada para o SAT: ") + GetModeloStr()
                       + QStringLiteral("\r\n\r\nAjude no desenvolvimento do TucaSAT. \r\n")
                       + QStringLiteral("Acesse nosso Forum em: ") + kForum);
}

QByteArray TTucaSATClass::AssociarAssinatura(const QString &, const QString &)
{
    ErroNaoImplementado(QStringLiteral("AssociarAssinatura"));
}
QByteArray TTucaSATClass::AtivarSAT(int, const QString &, int)
{
    ErroNaoImplementado(QStringLiteral("AtivarSAT"));
}
QByteArray TTucaSATClass::AtualizarSoftwareSAT()
{
    ErroNaoImplementado(QStringLiteral("AtualizarSoftwareSAT"));
}
QByteArray TTucaSATClass::BloquearSAT()
{
    ErroNaoImplementado(QStringLiteral("BloquearSAT"));
}
QByteArray TTucaSATClass::CancelarUltimaVenda(const QString &, const QByteArray &)
{
    ErroNaoImplementado(QStringLiteral("CancelarUltimaVenda"));
}
QByteArray TTucaSATClass::ComunicarCertificadoICPBRASIL(const QString &)
{
    ErroNaoImplementado(QStringLiteral("ComunicarCertificadoICPBRASIL"));
}
QByteArray TTucaSATClass::ConfigurarInterfaceDeRede(const QByteArray &)
{
    ErroNaoImplementado(QStringLiteral("ConfigurarInterfaceDeRede"));
}
QByteArray TTucaSATClass::ConsultarNumeroSessao(int)
{
    ErroNaoImplementado(QStringLiteral("ConsultarNumeroSessao"));
}
QByteArray TTucaSATClass::ConsultarSAT()
{
    ErroNaoImplementado(QStringLiteral("ConsultarSAT"));
}
QByteArray TTucaSATClass::ConsultarStatusOperacional()
{
    ErroNaoImplementado(QStringLiteral("ConsultarStatusOperacional"));
}
QByteArray TTucaSATClass::DesbloquearSAT()
{
    ErroNaoImplementado(QStringLiteral("DesbloquearSAT"));
}
QByteArray TTucaSATClass::EnviarDadosVenda(const QByteArray &)
{
    ErroNaoImplementado(QStringLiteral("EnviarDadosVenda"));
}
QByteArray TTucaSATClass::ExtrairLogs()
{
    ErroNaoImplementado(QStringLiteral("ExtrairLogs"));
}
QByteArray TTucaSATClass::TesteFimAFim(const QByteArray &)
{
    ErroNaoImplementado(QStringLiteral("TesteFimAFim"));
}
QByteArray TTucaSATClass::TrocarCodigoDeAtivacao(const QString &, int, const QString &)
{
    ErroNaoImplementado(QStringLiteral("TrocarCodigoDeAtivacao"));
}

// --- the maker's library --------------------------------------------------------------------

TTucaSATDinamico::TTucaSATDinamico(TTucaSAT *AOwner, const QString &modelo) : TTucaSATClass(AOwner)
{
    fpModeloStr = modelo;
}

// Inside a destructor the call resolves to this class's own version, so a further derived class
// that overrides UnloadDLLFunctions would not have its override run here.
TTucaSATDinamico::~TTucaSATDinamico()
{
    UnloadDLLFunctions();
}

// Binds one function and leaves its slot null when the lookup fails, so the slot itself tells
// whether the function is usable.
void TTucaSATDinamico::LoadDLLFunction(const char *nome, void *&funcao)
{
    // A bound slot is kept, which makes a repeated load cheap and lets a load that failed halfway
    // go on with the slots still null.
    if (funcao)
        return;
    const QString dll = GetNomeDLL();
    // The file is checked beforehand only when the name carries a folder, to give a clearer
    // message than a failed load. A bare file name is left for the load itself to find.
    if (DynamicLibrary::temPasta(dll) && !QFileInfo::exists(DynamicLibrary::resolve(dll)))
        throw ETucaSATErro(QStringLiteral("Arquivo não encontrado: ") + dll);
    // The short circuit matters: the symbol is looked up only after the library has loaded. Both
    // failures give the same message, with the function and the library in it.
    if (!FLib.load(dll) || !(funcao = FLib.symbol(nome)))
        throw ETucaSATErro(QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2")
                               .arg(QString::fromLatin1(nome), dll));
}

void TTucaSATDinamico::LoadDLLFunctions()
{
    // The casts drop each function's type, so the compiler cannot notice a slot in the wrong
    // place: a swap would call one device function with the arguments of another. Keep this list
    // in step with kFuncoes, whose length drives the loop.
    void **alvos[] = {reinterpret_cast<void **>(&xAssociarAssinatura),
                      reinterpret_cast<void **>(&xAtivarSAT),
                      reinterpret_cast<void **>(&xAtualizarSoftwareSAT),
                      reinterpret_cast<void **>(&xBloquearSAT),
                      reinterpret_cast<void **>(&xCancelarUltimaVenda),
                      reinterpret_cast<void **>(&xComunicarCertificadoICPBRASIL),
                      reinterpret_cast<void **>(&xConfigurarInterfaceDeRede),
                      reinterpret_cast<void **>(&xConsultarNumeroSessao),
                      reinterpret_cast<void **>(&xConsultarSAT),
                      reinterpret_cast<void **>(&xConsultarStatusOperacional),
                      reinterpret_cast<void **>(&xDesbloquearSAT),
                      reinterpret_cast<void **>(&xEnviarDadosVenda),
                      reinterpret_cast<void **>(&xExtrairLogs),
                      reinterpret_cast<void **>(&xTesteFimAFim),
                      reinterpret_cast<void **>(&xTrocarCodigoDeAtivacao)};
    // The first function that cannot be bound raises and ends the loop, so a library must export
    // the whole list to load. Slots bound before the failure keep their pointers.
    for (size_t i = 0; i < std::size(kFuncoes); ++i)
        LoadDLLFunction(kFuncoes[i], *alvos[i]);
}

// Every slot has to be cleared together with the library. A pointer left behind would lead into
// unloaded code, would pass the null test made before each command, and would be skipped by the
// next load instead of being bound again.
void TTucaSATDinamico::UnloadDLLFunctions()
{
    FLib.unload();
    xAssociarAssinatura = nullptr;
    xAtivarSAT = nullptr;
    xAtualizarSoftwareSAT = nullptr;
    xBloquearSAT = nullptr;
    xCancelarUltimaVenda = nullptr;
    xComunicarCertificadoICPBRASIL = nullptr;
    xConfigurarInterfaceDeRede = nullptr;
    xConsultarNumeroSessao = nullptr;
    xConsultarSAT = nullptr;
    xConsultarStatusOperacional = nullptr;
    xDesbloquearSAT = nullptr;
    xEnviarDadosVenda = nullptr;
    xExtrairLogs = nullptr;
    xTesteFimAFim = nullptr;
    xTrocarCodigoDeAtivacao = nullptr;
}

// A command reaching an unbound function is refused like a missing export.
#define SAT_CHAMAR(funcao, ...)                                                                    \
    do {                                                                                           \
        if (!x##funcao)                                                                            \
            throw ETucaSATErro(QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2")   \
                                   .arg(QStringLiteral(#funcao), GetNomeDLL()));                   \
        return resposta(x##funcao(__VA_ARGS__));                                                   \
    } while (0)

QByteArray TTucaSATDinamico::AssociarAssinatura(const QString &CNPJvalue,
                                                const QString &assinaturaCNPJs)
{
    // The macro itself returns from the method, so a statement placed after it would not run. The
    // encoded arguments are temporaries that live until the end of the whole return expression, so
    // their constData pointers stay valid during the library call and while the answer is copied.
    SAT_CHAMAR(AssociarAssinatura, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData(),
               ansi(CNPJvalue).constData(), ansi(assinaturaCNPJs).constData());
}

QByteArray TTucaSATDinamico::AtivarSAT(int subComando, const QString &CNPJ, int cUF)
{
    // The sub-command stands between the session number and the activation code, unlike the other
    // commands that take a code, where the code comes second.
    SAT_CHAMAR(AtivarSAT, LerNumeroSessao(), subComando, ansi(LerCodigoDeAtivacao()).constData(),
               ansi(CNPJ).constData(), cUF);
}

QByteArray TTucaSATDinamico::AtualizarSoftwareSAT()
{
    SAT_CHAMAR(AtualizarSoftwareSAT, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData());
}

QByteArray TTucaSATDinamico::BloquearSAT()
{
    SAT_CHAMAR(BloquearSAT, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData());
}

QByteArray TTucaSATDinamico::CancelarUltimaVenda(const QString &chave,
                                                 const QByteArray &dadosCancelamento)
{
    // The key is passed as given, while the integrator driver reduces it to digits. The XML is
    // already UTF-8, so encoding it again would damage accented characters.
    SAT_CHAMAR(CancelarUltimaVenda, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData(),
               ansi(chave).constData(), dadosCancelamento.constData());
}

QByteArray TTucaSATDinamico::ComunicarCertificadoICPBRASIL(const QString &certificado)
{
    SAT_CHAMAR(ComunicarCertificadoICPBRASIL, LerNumeroSessao(),
               ansi(LerCodigoDeAtivacao()).constData(), ansi(certificado).constData());
}

QByteArray TTucaSATDinamico::ConfigurarInterfaceDeRede(const QByteArray &dadosConfiguracao)
{
    SAT_CHAMAR(ConfigurarInterfaceDeRede, LerNumeroSessao(),
               ansi(LerCodigoDeAtivacao()).constData(), dadosConfiguracao.constData());
}

QByteArray TTucaSATDinamico::ConsultarNumeroSessao(int cNumeroDeSessao)
{
    // Two session numbers travel here: the first identifies this query, the last is the earlier
    // session being asked about.
    SAT_CHAMAR(ConsultarNumeroSessao, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData(),
               cNumeroDeSessao);
}

QByteArray TTucaSATDinamico::ConsultarSAT()
{
    // The one library command sent without an activation code, so it can be used before a code is
    // known.
    SAT_CHAMAR(ConsultarSAT, LerNumeroSessao());
}

QByteArray TTucaSATDinamico::ConsultarStatusOperacional()
{
    SAT_CHAMAR(ConsultarStatusOperacional, LerNumeroSessao(),
               ansi(LerCodigoDeAtivacao()).constData());
}

QByteArray TTucaSATDinamico::DesbloquearSAT()
{
    SAT_CHAMAR(DesbloquearSAT, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData());
}

QByteArray TTucaSATDinamico::EnviarDadosVenda(const QByteArray &dadosVenda)
{
    SAT_CHAMAR(EnviarDadosVenda, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData(),
               dadosVenda.constData());
}

QByteArray TTucaSATDinamico::ExtrairLogs()
{
    SAT_CHAMAR(ExtrairLogs, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData());
}

QByteArray TTucaSATDinamico::TesteFimAFim(const QByteArray &dadosVenda)
{
    SAT_CHAMAR(TesteFimAFim, LerNumeroSessao(), ansi(LerCodigoDeAtivacao()).constData(),
               dadosVenda.constData());
}

QByteArray TTucaSATDinamico::TrocarCodigoDeAtivacao(const QString &codigoDeAtivacaoOuEmergencia,
                                                    int opcao, const QString &novoCodigo)
{
    // An empty first argument means the code currently held by the component; any other text, such
    // as an emergency code, is used in its place.
    const QString codigo = codigoDeAtivacaoOuEmergencia.isEmpty() ? LerCodigoDeAtivacao()
                                                                  : codigoDeAtivacaoOuEmergencia;
    // The new code fills both the new-code and the confirmation argument, so the two cannot differ
    // here. A caller that asks the user to type it twice must compare the entries itself.
    SAT_CHAMAR(TrocarCodigoDeAtivacao, LerNumeroSessao(), ansi(codigo).constData(), opcao,
               ansi(novoCodigo).constData(), ansi(novoCodigo).constData());
}

#undef SAT_CHAMAR

// --- MF-e through the payment integrator ----------------------------------------------------

QString CompactarXMLIntegrador(const QString &xml, bool rede)
{
    QString t = xml;
    // A blank text skips the compaction and is wrapped as it is, so an empty one gives an empty
    // section, or one holding only the three bars for the network form.
    if (!t.trimmed().isEmpty()) {
        // Breaks are deleted, not turned into blanks, so two words parted by nothing but a line
        // break are joined: "ab" for an a, a break and a b.
        t.remove(QStringLiteral("\r\n"));
        t.remove(QLatin1Char('\r'));
        t.remove(QLatin1Char('\n'));
        // One replacement pass only about halves a run, so it repeats until no pair is left: five
        // blanks become three, then two, then one. Tabs are not touched.
        while (t.contains(QStringLiteral("  ")))
            t.replace(QStringLiteral("  "), QStringLiteral(" "));
        // Must follow the loop, because it matches exactly one blank between two tags; indentation
        // of several blanks would not be caught before it was shrunk.
        t.replace(QStringLiteral("> <"), QStringLiteral("><"));
    }
    return QStringLiteral("<![CDATA[") + t
        + (rede ? QStringLiteral("|||]]>") : QStringLiteral("]]>"));
}

// The base constructor runs first, so a null owner raises before AOwner->Integrador() is
// evaluated. The integrator is borrowed and read only once: giving the component another one later
// does not reach this driver.
TTucaSATMFe_integrador_XML::TTucaSATMFe_integrador_XML(TTucaSAT *AOwner)
    : TTucaSATClass(AOwner), FIntegrador(AOwner->Integrador())
{
    fpModeloStr = QStringLiteral("MFe_Integrador_XML");
    if (!FIntegrador)
        throw ETucaSATErro(QStringLiteral("Componente TucaIntegrador não atribuido a TucaSAT"));
    // The previous handlers are saved before being replaced, so the destructor can put them back.
    // If two of these drivers share an integrator, they must be destroyed in reverse order of
    // creation, or the last one destroyed would reinstate the handlers of one already gone.
    FOnGetNumeroSessaoAnterior = FIntegrador->OnGetNumeroSessao;
    FOnGravarLogAnterior = FIntegrador->OnGravarLog;
    TTucaSAT *sat = AOwner;
    // Makes the integrator use the component's session number, so the request and the component's
    // check of the answer refer to the same session. The number is read when the handler is
    // called, not when it is installed.
    FIntegrador->OnGetNumeroSessao = [sat](int &numero) { numero = sat->numeroSessao(); };
    // The integrator's lines join the component's log and are reported as handled.
    FIntegrador->OnGravarLog = [sat](const QString &linha, bool &tratado) {
        sat->DoLog(linha);
        tratado = true;
    };
}

// No null test is needed, since the constructor raises without an integrator and an unfinished
// object has no destructor run. The integrator must still be alive here.
TTucaSATMFe_integrador_XML::~TTucaSATMFe_integrador_XML()
{
    FIntegrador->OnGetNumeroSessao = FOnGetNumeroSessaoAnterior;
    FIntegrador->OnGravarLog = FOnGravarLogAnterior;
}

// Sends one method call. Parameters go out in a fixed order: those of antesDoCodigo, then the
// activation code if comCodigo is set, then the rest. The session number is not among them; the
// integrator gets it through the handler installed in the constructor.
QByteArray TTucaSATMFe_integrador_XML::enviar(const QString &metodo, const QStringList &parametros,
                                              bool comCodigo, const QStringList &antesDoCodigo)
{
    // One integrator object serves all commands, so it is cleared before being filled; doing it
    // later would wipe the new request.
    FIntegrador->Clear();
    FIntegrador->NomeComponente = QStringLiteral("MF-e");
    FIntegrador->NomeMetodo = metodo;
    FIntegrador->Parametros = antesDoCodigo;
    if (comCodigo)
        FIntegrador->Parametros << QStringLiteral("codigoDeAtivacao=") + LerCodigoDeAtivacao();
    FIntegrador->Parametros << parametros;
    // The integrator answers with text, turned into bytes here so that the component can decode
    // both kinds of driver in the same way.
    return Cp1252::encode(FIntegrador->Enviar(true));
}

QByteArray TTucaSATMFe_integrador_XML::AssociarAssinatura(const QString &CNPJvalue,
                                                          const QString &assinaturaCNPJs)
{
    return enviar(QStringLiteral("AssociarAssinatura"),
                  {QStringLiteral("cnpjValue=") + CNPJvalue,
                   QStringLiteral("assinaturaCNPJs=") + assinaturaCNPJs});
}

QByteArray TTucaSATMFe_integrador_XML::AtivarSAT(int subComando, const QString &CNPJ, int cUF)
{
    // The sub-command has to precede the activation code, hence the separate list. For subComando
    // 1 and cUF 35 the parameters are subComando=1, codigoDeAtivacao, CNPJ and cUF=35. The method
    // names sent are the integrator's own and partly differ from the C++ names.
    return enviar(QStringLiteral("AtivarMFe"),
                  {QStringLiteral("CNPJ=") + CNPJ, QStringLiteral("cUF=%1").arg(cUF)}, true,
                  {QStringLiteral("subComando=%1").arg(subComando)});
}

QByteArray TTucaSATMFe_integrador_XML::AtualizarSoftwareSAT()
{
    return enviar(QStringLiteral("AtualizarSoftwareMFe"), {});
}

QByteArray TTucaSATMFe_integrador_XML::BloquearSAT()
{
    return enviar(QStringLiteral("BloquearMFe"), {});
}

QByteArray TTucaSATMFe_integrador_XML::CancelarUltimaVenda(const QString &chave,
                                                           const QByteArray &dadosCancelamento)
{
    // Reducing the key to digits drops a letter prefix or punctuation: "CFe123" is sent as "123".
    return enviar(QStringLiteral("CancelarUltimaVenda"),
                  {QStringLiteral("chave=") + Format::onlyDigits(chave),
                   QStringLiteral("dadosCancelamento=")
                       + CompactarXMLIntegrador(QString::fromUtf8(dadosCancelamento))});
}

QByteArray TTucaSATMFe_integrador_XML::ComunicarCertificadoICPBRASIL(const QString &certificado)
{
    return enviar(QStringLiteral("ComunicarCertificadoICPBRASIL"),
                  {QStringLiteral("certificado=") + certificado});
}

QByteArray TTucaSATMFe_integrador_XML::ConfigurarInterfaceDeRede(
    const QByteArray &dadosConfiguracao)
{
    // The network form of the compaction is used only here. The method name ends in a capital MFE,
    // unlike the MFe of the others, and has to be kept that way.
    return enviar(QStringLiteral("ConfigurarInterfaceDeRedeMFE"),
                  {QStringLiteral("dadosConfiguracao=")
                   + CompactarXMLIntegrador(QString::fromUtf8(dadosConfiguracao), true)});
}

QByteArray TTucaSATMFe_integrador_XML::ConsultarNumeroSessao(int cNumeroDeSessao)
{
    return enviar(QStringLiteral("ConsultarNumeroSessao"),
                  {QStringLiteral("cNumeroDeSessao=%1").arg(cNumeroDeSessao)});
}

QByteArray TTucaSATMFe_integrador_XML::ConsultarSAT()
{
    return enviar(QStringLiteral("ConsultarMFe"), {}, false);
}

QByteArray TTucaSATMFe_integrador_XML::ConsultarStatusOperacional()
{
    return enviar(QStringLiteral("ConsultarStatusOperacional"), {});
}

QByteArray TTucaSATMFe_integrador_XML::DesbloquearSAT()
{
    return enviar(QStringLiteral("DesbloquearMFe"), {});
}

QByteArray TTucaSATMFe_integrador_XML::EnviarDadosVenda(const QByteArray &dadosVenda)
{
    // Besides the sale, the current session number is sent as the document number, a parameter the
    // library's function does not have.
    return enviar(
        QStringLiteral("EnviarDadosVenda"),
        {QStringLiteral("dadosVenda=") + CompactarXMLIntegrador(QString::fromUtf8(dadosVenda)),
         QStringLiteral("nrDocumento=%1").arg(LerNumeroSessao())});
}

QByteArray TTucaSATMFe_integrador_XML::ExtrairLogs()
{
    return enviar(QStringLiteral("ExtrairLogs"), {});
}

QByteArray TTucaSATMFe_integrador_XML::TesteFimAFim(const QByteArray &dadosVenda)
{
    return enviar(
        QStringLiteral("TesteFimAFim"),
        {QStringLiteral("dadosVenda=") + CompactarXMLIntegrador(QString::fromUtf8(dadosVenda))});
}

QByteArray TTucaSATMFe_integrador_XML::TrocarCodigoDeAtivacao(
    const QString &codigoDeAtivacaoOuEmergencia, int opcao, const QString &novoCodigo)
{
    const QString codigo = codigoDeAtivacaoOuEmergencia.isEmpty() ? LerCodigoDeAtivacao()
                                                                  : codigoDeAtivacaoOuEmergencia;
    // The code is already in the list, so enviar is told not to add it; otherwise codigoDeAtivacao
    // would appear twice, possibly with two different values when an emergency code is used.
    return enviar(QStringLiteral("TrocarCodigoDeAtivacao"),
                  {QStringLiteral("codigoDeAtivacao=") + codigo,
                   QStringLiteral("opcao=%1").arg(opcao),
                   QStringLiteral("novoCodigo=") + novoCodigo,
                   QStringLiteral("confNovoCodigo=") + novoCodigo},
                  false);
}

// Runs one payment call between the two halves of the component's command frame and makes sure
// that a frame once opened is closed, whether the call answers or raises. The call is made before
// this returns, so the callers' lambdas may capture their arguments by reference.
template <typename Answer, typename Call>
std::unique_ptr<Answer> TTucaSATMFe_integrador_XML::pagamento(const QString &metodo, Call chamada)
{
    fpOwner->DoLog(metodo);
    // Kept outside the try: if opening the frame is refused, no frame was opened for this call,
    // and closing one could end a command still running.
    fpOwner->IniciaComando();
    std::unique_ptr<Answer> resposta;
    try {
        resposta = chamada();
    } catch (...) {
        // The frame is closed with an empty answer. An error raised by that closing is dropped so
        // that the rethrow below passes on the original failure, which tells the caller what went
        // wrong.
        try {
            fpOwner->FinalizaComando(QByteArray());
        } catch (...) {
        }
        throw;
    }
    // A null result also closes the frame, with empty bytes, and is then returned as null, so
    // callers must test it. If closing raises here, the answer is released and the caller gets the
    // exception instead.
    fpOwner->FinalizaComando(resposta ? Cp1252::encode(resposta->XML()) : QByteArray());
    return resposta;
}

std::unique_ptr<TRespostaPagamento> TTucaSATMFe_integrador_XML::EnviarPagamento(
    TEnviarPagamento &Pagamento)
{
    return pagamento<TRespostaPagamento>(QStringLiteral("EnviarPagamento"),
                                         [&] { return FIntegrador->EnviarPagamento(Pagamento); });
}

std::unique_ptr<TRespostaStatusPagamento> TTucaSATMFe_integrador_XML::EnviarStatusPagamento(
    TStatusPagamento &Status)
{
    return pagamento<TRespostaStatusPagamento>(QStringLiteral("EnviarStatusPagamento"), [&] {
        return FIntegrador->EnviarStatusPagamento(Status);
    });
}

std::unique_ptr<TRespostaVerificarStatusValidador>
TTucaSATMFe_integrador_XML::VerificarStatusValidador(TVerificarStatusValidador &Verificar)
{
    return pagamento<TRespostaVerificarStatusValidador>(
        QStringLiteral("VerificarStatusValidador"),
        [&] { return FIntegrador->VerificarStatusValidador(Verificar); });
}

std::unique_ptr<TRetornoRespostaFiscal> TTucaSATMFe_integrador_XML::RespostaFiscal(
    TRespostaFiscal &Resposta)
{
    return pagamento<TRetornoRespostaFiscal>(QStringLiteral("RespostaFiscal"),
                                             [&] { return FIntegrador->RespostaFiscal(Resposta); });
}
