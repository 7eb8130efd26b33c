/*
 * Implements the component that owns the configuration and the security facade, saves files, sends
 * mail and resolves where a fiscal service is published. An address lookup loads the ini
 * parameters when needed, reads the section of the model, state and environment, and follows
 * "Usar" until an address turns up. Versions passed by reference go in as the one wanted and come
 * back as the one chosen. Saving reports failures through the log event, which may take them over,
 * while lookups throw directly. The parameters and the schema listing are cached in the component
 * between calls.
 */
#include "dfe/services/dfe/TucaDFe.h"

#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"
#include "platform/Format.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

// Uses the plain TConfiguracoes; the other constructor takes a creator, so a component can bring
// its own configuration class.
TTucaDFe::TTucaDFe(QObject *AOwner)
    : TTucaDFe(AOwner, [](TTucaDFe *dono) { return std::make_unique<TConfiguracoes>(dono); })
{
}

TTucaDFe::TTucaDFe(QObject *AOwner, const CriadorConfiguracoes &CriarConfiguracoes)
    : QObject(AOwner), FSSL(std::make_unique<TDFeSSL>())
{
    // The facade was made in the initialiser list, so it already exists while the configuration is
    // being created and may reach it through this component.
    FPConfiguracoes = CriarConfiguracoes(this);
    // The facade starts with the configuration's values; the configuration's setters keep
    // them in step afterwards.
    const TConfiguracoes &conf = *FPConfiguracoes;
    FSSL->SetArquivoPFX(conf.Certificados().ArquivoPFX());
    FSSL->SetDadosPFX(conf.Certificados().DadosPFX());
    // During construction this runs the class's own GetNameSpaceURI, which gives an empty text
    // whatever a derived class would answer.
    FSSL->SetNameSpaceURI(GetNameSpaceURI());
    FSSL->SetNumeroSerie(conf.Certificados().NumeroSerie());
    FSSL->SetSenha(conf.Certificados().Senha());
    FSSL->SetProxyHost(conf.WebServices().ProxyHost());
    FSSL->SetProxyPass(conf.WebServices().ProxyPass());
    FSSL->SetProxyPort(conf.WebServices().ProxyPort());
    FSSL->SetProxyUser(conf.WebServices().ProxyUser());
    FSSL->SetTimeOut(conf.WebServices().TimeOut());
    FSSL->SetTimeOutPorThread(conf.WebServices().TimeOutPorThread());
    FSSL->SetVerificarCertificadoServidor(conf.WebServices().VerificarCertificadoServidor());
    FSSL->SetArquivoCAs(conf.WebServices().ArquivoCAs());
    FSSL->SetSSLCryptLib(conf.Geral().SSLCryptLib());
    FSSL->SetSSLHttpLib(conf.Geral().SSLHttpLib());
    FSSL->SetSSLXmlSignLib(conf.Geral().SSLXmlSignLib());
}

TTucaDFe::~TTucaDFe()
{
    // The configuration refers to the facade through this component: it goes first.
    FPConfiguracoes.reset();
    FSSL.reset();
}

void TTucaDFe::FazerLog(const QString &Msg, bool &Tratado)
{
    // Reset first, so that a value left over in the caller's variable cannot pass for an answer.
    // With no handler or an empty message it stays false.
    Tratado = false;
    if (!Msg.isEmpty() && OnGerarLog)
        OnGerarLog(Msg, Tratado);
}

void TTucaDFe::FazerLog(const QString &Msg)
{
    bool tratado = false;
    FazerLog(Msg, tratado);
}

// Returns normally when the log handler marks the message as handled, so code after a call must
// cope with the failure itself; Gravar returns false there.
void TTucaDFe::GerarException(const QString &Msg, const Error *E)
{
    QString texto = Msg;
    if (E)
        texto += QLatin1String("\r\n") + E->message();
    bool tratado = false;
    // The "ERRO: " mark goes to the log only; the exception carries the text without it.
    FazerLog(QLatin1String("ERRO: ") + texto, tratado);
    if (!tratado)
        throw ETucaDFeException(texto);
}

bool TTucaDFe::Gravar(const QString &NomeArquivo, const QString &ConteudoXML,
                      const QString &aPath, bool ConteudoEhUTF8)
{
    // An Error from any step below ends in GerarException. The caller therefore sees true, an
    // exception, or false when the log handler took the message.
    try {
        const QFileInfo info(NomeArquivo);
        const QString arquivo = info.fileName();
        if (arquivo.isEmpty())
            throw ETucaDFeException(QStringLiteral("Nome de arquivo não informado"));
        // The folder in the name wins, then aPath, then the configured one. The test for '/' is
        // needed because QFileInfo answers "." as the path of a bare "nota.xml", which would hide
        // the other two.
        QString pasta = NomeArquivo.contains(QLatin1Char('/')) ? info.path() : QString();
        if (pasta.isEmpty())
            pasta = aPath;
        if (pasta.isEmpty())
            pasta = FPConfiguracoes->Arquivos().PathSalvar();
        pasta = pasta.trimmed();
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');

        QString conteudo = ConteudoXML;
        conteudo.remove(QStringLiteral("<-><->"));
        const bool declaraUTF8 = DeclaraUTF8(conteudo);
        // A text of UTF-8 bytes (one per character) is written as those bytes; any other
        // text is encoded as UTF-8. Signed messages are flagged as UTF-8 but held here as
        // text: bytes that do not form UTF-8 tell them apart.
        bool porByte = ConteudoEhUTF8;
        // Example with "ça": held as bytes it starts with the characters C3 A7, which decode well
        // and are written as they are. Held as text it starts with E7, also below 256, but E7
        // followed by "a" is not UTF-8, so the text is encoded instead.
        for (qsizetype i = 0; porByte && i < conteudo.size(); ++i)
            porByte = conteudo.at(i).unicode() < 256;
        if (porByte) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            // The decoder does its work when its result is converted to QString, so this otherwise
            // unused variable must stay ahead of hasError.
            const QString decodificado = utf8(conteudo.toLatin1());
            Q_UNUSED(decodificado);
            porByte = !utf8.hasError();
        }
        QByteArray bytes = porByte ? conteudo.toLatin1() : conteudo.toUtf8();
        // Added after the encoding step; it is plain ASCII, so it suits both ways the bytes were
        // made.
        if (!declaraUTF8)
            bytes.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

        if (!QDir().mkpath(pasta))
            throw ETucaDFeException(QStringLiteral("Não foi possível criar a pasta ") + pasta);
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failed
        // write leaves an earlier file of that name as it was.
        QSaveFile saida(pasta + arquivo);
        if (!saida.open(QIODevice::WriteOnly) || saida.write(bytes) != bytes.size()
            || !saida.commit())
            throw ETucaDFeException(QStringLiteral("Não foi possível gravar o arquivo ")
                                    + pasta + arquivo);
        return true;
    } catch (const Error &e) {
        GerarException(QStringLiteral("Erro ao salvar."), &e);
        return false;
    }
}

void TTucaDFe::EnviarEmail(const QString &sPara, const QString &sAssunto,
                           const QStringList &sMensagem, const QStringList &sCC,
                           const QStringList &Anexos, QIODevice *StreamNFe,
                           const QString &NomeArq, const QStringList &sReplyTo)
{
    if (!FMAIL)
        throw ETucaDFeException(QStringLiteral("Componente DAVeZivo não associado"));
    // FMAIL is a shared component, so what an earlier message left is cleared before the new one
    // is filled in.
    FMAIL->Clear();
    FMAIL->AddAddress(sPara);
    FMAIL->SetSubject(sAssunto);
    if (!sMensagem.isEmpty()) {
        const QString texto = sMensagem.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
        FMAIL->SetBody(texto);
        // The plain alternative is the body without its tags: "<b>Oi</b>" becomes "Oi". It works
        // on a copy, so the body keeps its markup.
        static const QRegularExpression marcacao(QStringLiteral("<[^>]*>"));
        FMAIL->SetAltBody(QString(texto).remove(marcacao));
    }
    FMAIL->ClearAttachments();
    if (StreamNFe) {
        // The stream may have been read or just written; without going back to the start only the
        // rest would be attached. It is neither closed nor deleted here.
        StreamNFe->seek(0);
        FMAIL->AddAttachment(StreamNFe->readAll(), NomeArq);
    }
    for (const QString &anexo : Anexos)
        FMAIL->AddAttachmentFile(anexo);
    for (const QString &copia : sCC)
        FMAIL->AddCC(copia);
    for (const QString &resposta : sReplyTo)
        FMAIL->AddReplyTo(resposta);
    FMAIL->Send();
}

QString TTucaDFe::VersaoParaTexto(double AVersao) const
{
    // Keys and schema names are compared as text, so the two decimals matter: 4 gives "4.00". Zero
    // and below give an empty text, meaning no version.
    return AVersao > 0 ? QString::number(AVersao, 'f', 2) : QString();
}

double TTucaDFe::TextoParaVersao(const QString &AVersaoStr) const
{
    bool ok = false;
    const double versao = Format::parseDecimal(AVersaoStr.trimmed(), &ok);
    // Unreadable text becomes 0, which the searches below pass over as no version.
    return ok ? versao : 0;
}

QString TTucaDFe::GetNomeModeloDFe() const
{
    return QString();
}

QString TTucaDFe::GetNameSpaceURI() const
{
    return QString();
}

QDateTime TTucaDFe::Agora() const
{
    // A valid m_fixedNow stands in for the system clock.
    return m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTime();
}

// ---- service address table -------------------------------------------------------------

void TTucaDFe::CarregarParametros(bool ApenasSeNaoCarregado)
{
    // Passing false rebuilds FPIniParams from the current Params; this is how a change made to
    // them after the first load takes effect.
    if (ApenasSeNaoCarregado && FPIniParamsCarregado)
        return;
    TWebServicesConf &ws = FPConfiguracoes->WebServices();
    // Params already filled are used as they are; they are read only when empty.
    if (ws.Params().isEmpty())
        ws.LerParams();
    FPIniParams = IniFile::fromText(ws.Params().join(QLatin1String("\r\n")));
    FPIniParamsCarregado = true;
}

QString TTucaDFe::SchemaDoServico(const QString &NomeServico) const
{
    Q_UNUSED(NomeServico);
    // An empty name makes LerServicoDeParams skip the schema step and keep the version of the
    // address.
    return QString();
}

QString TTucaDFe::VersaoDoArquivoSchema(const QString &NomeArquivo) const
{
    // The version is what stands between the separator and ".xsd": if the separator were "_v",
    // "abc_v4.00.xsd" would give "4.00". A name without the separator gives an empty text.
    const qsizetype inicio = NomeArquivo.indexOf(FPSeparadorVersaoSchema);
    if (inicio < 0)
        return QString();
    const qsizetype de = inicio + FPSeparadorVersaoSchema.size();
    const qsizetype fim = NomeArquivo.indexOf(QLatin1String(".xsd"), de, Qt::CaseInsensitive);
    // Without ".xsd" the version runs up to the last character but one.
    return fim >= 0 ? NomeArquivo.mid(de, fim - de)
                    : NomeArquivo.mid(de, NomeArquivo.size() - 1 - de);
}

QString TTucaDFe::LocalizarArquivoSchema(const QString &NomeSchema, double &Versao)
{
    if (NomeSchema.isEmpty())
        return QString();
    const QString pasta = FPConfiguracoes->Arquivos().PathSchemas();
    // The listing belongs to one folder and is dropped when the setting changes. Files added later
    // to the same folder are not seen while the listing is kept.
    if (pasta != FPathSchemas) {
        FListaDeSchemas.clear();
        FPathSchemas = pasta;
    }
    if (FListaDeSchemas.isEmpty()) {
        FListaDeSchemas = QDir(pasta).entryList({QStringLiteral("*.xsd")}, QDir::Files);
        QCollator ordem;
        ordem.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(FListaDeSchemas.begin(), FListaDeSchemas.end(), ordem);
        // The empty listing is not remembered as a result, so the next call looks in the folder
        // again.
        if (FListaDeSchemas.isEmpty())
            throw ETucaDFeException(
                QLatin1String("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
    }

    // Version 0 asks for the schema without a version in its name; any other value asks first for
    // that exact version.
    const QString procurado = Versao != 0
        ? NomeSchema + FPSeparadorVersaoSchema + VersaoParaTexto(Versao) + QLatin1String(".xsd")
        : NomeSchema + QLatin1String(".xsd");
    QString resultado;
    double encontrada = 0;
    for (const QString &nome : std::as_const(FListaDeSchemas)) {
        if (nome.compare(procurado, Qt::CaseInsensitive) == 0) {
            resultado = nome;
            encontrada = Versao;
            break;
        }
    }
    if (resultado.isEmpty() && Versao > 0) {
        // The highest version below the requested one.
        const QString inicio = NomeSchema + FPSeparadorVersaoSchema;
        for (const QString &nome : std::as_const(FListaDeSchemas)) {
            if (!nome.startsWith(inicio))
                continue;
            const double n = TextoParaVersao(VersaoDoArquivoSchema(nome));
            // Asked for 4.00 with files for 2.00, 3.10 and 5.00, this takes 2.00, moves on to 3.10
            // and leaves 5.00 out. Equal versions keep the file that sorts first.
            if (n > 0 && n > encontrada && n <= Versao) {
                resultado = nome;
                encontrada = n;
            }
        }
    }
    // When no file was found the version comes back as 0, which callers use as the sign of it.
    Versao = encontrada;
    // The folder text is joined as it stands, so PathSchemas has to end in a separator.
    return resultado.isEmpty() ? QString() : pasta + resultado;
}

void TTucaDFe::LerServicoChaveDeParams(const QString &NomeSessao, const QString &NomeServico,
                                       double &Versao, QString &URL)
{
    // Cleared before anything else, so a missing section gives an empty address and not the
    // caller's old one; Versao is left alone in that case.
    URL.clear();
    CarregarParametros(true);
    if (!FPIniParams.sectionExists(NomeSessao))
        return;
    // The underscore belongs to the prefix: without it a service whose name begins another's would
    // also match the longer one's keys.
    const QString base = (NomeServico + QLatin1Char('_')).toUpper();
    double escolhida = 0;
    QString chave = base + VersaoParaTexto(Versao);
    if (!FPIniParams.readString(NomeSessao, chave).isEmpty())
        escolhida = Versao;
    if (escolhida == 0) {
        // The highest version not above the one asked for; on a tie the first key wins.
        chave.clear();
        for (const QString &k : FPIniParams.keys(NomeSessao)) {
            const QString maiuscula = k.toUpper();
            if (!maiuscula.startsWith(base))
                continue;
            const double n = TextoParaVersao(maiuscula.mid(base.size()));
            // Asked for 4.00 with keys for 2.00, 3.10 and 4.01, the search ends at 3.10. A suffix
            // that is no number counts as 0 and is passed over.
            if (n > escolhida && n <= Versao) {
                chave = k;
                escolhida = n;
            }
        }
    }
    // When no version fits, the key without version is read instead and Versao comes back as 0,
    // even if that key holds an address.
    Versao = escolhida;
    URL = escolhida > 0 ? FPIniParams.readString(NomeSessao, chave)
                        : FPIniParams.readString(NomeSessao, NomeServico);
}

void TTucaDFe::LerDeParams(const QString &NomeSessao, const QString &NomeServico,
                           double &Versao, QString &Valor)
{
    // The lookup is the same for any section whose keys are service and version; here the value is
    // a namespace or an action instead of an address.
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Valor);
}

void TTucaDFe::LerServicoDeParams(const QString &ModeloDFe, const QString &UF,
                                  TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                  double &Versao, QString &URL, QString &Servico,
                                  QString &SoapAction)
{
    if (ModeloDFe.isEmpty())
        throw ETucaDFeException(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (UF.isEmpty())
        throw ETucaDFeException(QStringLiteral("UF não pode ser vazia"));
    CarregarParametros(true);
    const QString recurso = FPConfiguracoes->WebServices().ResourceName;
    QString sessao = ModeloDFe + QLatin1Char('_') + UF + QLatin1Char('_')
        + (TipoAmbiente == taHomologacao ? QLatin1Char('H') : QLatin1Char('P'));

    // A working copy: each section visited must start again from the version the caller asked for,
    // not from what the previous section left.
    double versao = Versao;
    auto lerSessao = [&] {
        LerServicoChaveDeParams(sessao, NomeServico, versao, URL);
        // The namespace and the action of the version found; a list without them for this
        // service leaves the version of the address as it is.
        double versaoServico = versao;
        // The section's "WSDL" entry holds the name of another section, and the namespace is read
        // from there. Since each read clears its output, Servico and SoapAction end up belonging
        // to the section that gave the address.
        LerDeParams(FPIniParams.readString(sessao, QStringLiteral("WSDL")), NomeServico,
                    versaoServico, Servico);
        double versaoAcao = versao;
        LerDeParams(FPIniParams.readString(sessao, QStringLiteral("SoapAction")), NomeServico,
                    versaoAcao, SoapAction);
    };
    lerSessao();

    QString visitadas;
    while (URL.isEmpty()) {
        if (!sessao.isEmpty()) {
            // If A points to B and B back to A with no address in either, the first two passes
            // record A and B and the third finds A again and stops. Without this the loop would
            // not end.
            if (visitadas.contains(sessao))
                throw ETucaDFeException(
                    QStringLiteral("Redirecionamento circular detectado: Sessão \"%1\" no "
                                   "arquivo \"%2\"").arg(sessao, recurso));
            visitadas += QLatin1Char(';') + sessao;
        }
        if (!FPIniParams.sectionExists(sessao))
            throw ETucaDFeException(
                QStringLiteral("Sessão \"%1\", não encontrada no arquivo \"%2\"")
                    .arg(sessao, recurso));
        const QString usar = FPIniParams.readString(sessao, QStringLiteral("Usar"));
        // An empty address with no redirect left is the end of the search, so a normal return has
        // an address in URL.
        if (usar.isEmpty())
            throw ETucaDFeException(
                QStringLiteral("URL para o serviço \"%1\" não encontrada na sessão \"%2\" no "
                               "arquivo \"%3\"").arg(NomeServico, sessao, recurso));
        sessao = usar;
        // Must come before lerSessao, which overwrites versao with what it found, or 0.
        versao = Versao;
        lerSessao();
    }

    // The schemas at hand may hold an older layout than the endpoint's.
    const QString schema = SchemaDoServico(NomeServico);
    if (!schema.isEmpty()) {
        // Starts from the version asked for, not the address's. Asked for 4.00 with 3.10 as the
        // newest schema at hand, the result is 3.10; with no schema found it is 0 and the
        // address's version stays.
        double versaoSchema = Versao;
        LocalizarArquivoSchema(schema, versaoSchema);
        if (versaoSchema > 0)
            versao = versaoSchema;
    }
    // An address found under a key without version leaves versao at 0; the caller's value is kept
    // then.
    if (versao > 0)
        Versao = versao;
}

void TTucaDFe::LerServicoDeParams(const QString &ModeloDFe, const QString &UF,
                                  TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                  double &Versao, QString &URL)
{
    QString servico, acao;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, acao);
}

double TTucaDFe::LerVersaoDeParams(const QString &ModeloDFe, const QString &UF,
                                   TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                   double VersaoBase)
{
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
    // VersaoBase is a by-value copy that the lookup overwrites with the version chosen, so the
    // caller's variable does not change. A service without an address throws instead of answering
    // a version.
    return VersaoBase;
}

QString TTucaDFe::LerURLDeParams(const QString &ModeloDFe, const QString &UF,
                                 TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                 double VersaoBase)
{
    // The version behind the address may be lower than VersaoBase and is not reported;
    // LerVersaoDeParams with the same arguments gives it.
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
    return url;
}
