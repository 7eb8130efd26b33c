/*
 * Settles document numbers, reads the tax authority's codes and keeps the proofs of cancellations.
 * A proof is tied to its document by its file name: one function builds the path from the key, the
 * writer and the archive use that path, and the start-up listing takes the key back out of the
 * name before the content is checked. A drawn number is handed out after its row is recorded in
 * the sequence, so the insert decides which workstation owns it. The settings and lookup datasets
 * are shared, and reading them here moves their current row.
 */
#include "fiscal/invoicing/VendaFiscal.h"

#include "core/Utilities.h"
#include "data/ClientSession.h"
#include "data/DMServer2.h"
#include "data/ServerConnections.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/emission/DestinatarioNFe.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Concorrencia.h"
#include "platform/Exceptions.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "data/ServerConnections.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QXmlStreamReader>

namespace VendaFiscal {

namespace {

// Races with other workstations are short; after this many refusals something else is wrong.
constexpr int kTentativas = 20;

} // namespace

// Each letter is what the document is stored with, so a code missing from the cases ends as
// rejected: 999, for one, gives "R" unless the denied test claims it.
QString SituacaoDoStatus(int cStat)
{
    switch (cStat) {
    case 100:
    case 150:
        return QStringLiteral("A");
    case 101:
    case 151:
    case 155:
        return QStringLiteral("C");
    case 104:
        return QStringLiteral("L");
    default:
        // Denied: the issuer's or the recipient's fiscal irregularity, or a recipient not
        // allowed to trade in the state.
        return CstatDenegada(cStat) ? QStringLiteral("D") : QStringLiteral("R");
    }
}

bool CancelamentoAceito(int cStat)
{
    // 128 only says the batch of events was processed; the event's own code decides.
    return cStat == 135 || CstatCancelada(cStat);
}

QString CancelamentoRegistrado::origemTexto() const
{
    switch (origem) {
    case OrigemCancelamento::Cancelamento:
        return QStringLiteral("Cancelar NF-e");
    case OrigemCancelamento::Consulta:
        return QStringLiteral("Verificar NF-e");
    case OrigemCancelamento::Inicio:
        return QStringLiteral("início do sistema");
    }
    // Reached when the value is none of the three named origins; the switch has no default.
    return QString();
}

// The type of the error picks the text. The prefix ends in a line that introduces the reason, so
// it must carry a carriage return before that line for the abort case to cut it.
void AvisarFalhaAposCancelamento(const Error &e, const QString &prefixo)
{
    Messages::bringApplicationToFront();
    if (dynamic_cast<const RecusaDaPostagem *>(&e))
        Messages::warning(e.message());
    else if (dynamic_cast<const AbortError *>(&e))
        Messages::error(prefixo.left(prefixo.lastIndexOf(QLatin1Char('\r'))));
    else
        Messages::error(prefixo + (recusaOuConflito(e) ? textoDaRecusa(e) : e.message()));
}

QList<ProvaDeCancelamento> ProvasDeCancelamento()
{
    QList<ProvaDeCancelamento> provas;
    const QString raiz = TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML.trimmed();
    if (raiz.isEmpty())
        return provas;
    const QDir pasta(raiz + QStringLiteral("/NFe/Evento_Log"));
    // The wildcard below lets through any text between the event code and the suffix; this pattern
    // then demands exactly 44 digits followed by the sequence 01, and captures the digits as the
    // key. A missing folder simply lists nothing.
    static const QRegularExpression nome(QStringLiteral("^110111(\\d{44})01-procEventoNFe\\.xml$"));
    const QStringList arquivos =
        pasta.entryList({QStringLiteral("110111*-procEventoNFe.xml")}, QDir::Files, QDir::Name);
    for (const QString &arquivo : arquivos) {
        const QRegularExpressionMatch m = nome.match(arquivo);
        if (m.hasMatch())
            provas.append({m.captured(1), pasta.filePath(arquivo)});
    }
    return provas;
}

// The caller's record is written after all the checks have passed, so a false answer leaves it as
// it was.
bool LerProvaDeCancelamento(const ProvaDeCancelamento &prova, CancelamentoRegistrado &c)
{
    QFile arquivo(prova.arquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    // The authority's own part of the proof: the event's result (retEvento), for this key and
    // for a cancellation.
    QXmlStreamReader xml(&arquivo);
    static const QStringList kCampos = {QStringLiteral("cStat"), QStringLiteral("xMotivo"),
                                        QStringLiteral("nProt"), QStringLiteral("chNFe"),
                                        QStringLiteral("tpEvento")};
    // The event that was sent carries elements of the same names, chNFe and tpEvento among them.
    // Fields count from the opening of retEvento on, so the request is not taken for the
    // authority's answer.
    bool noRetorno = false;
    QMap<QString, QString> campos;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString nome = xml.name().toString();
            if (nome == QLatin1String("retEvento"))
                noRetorno = true;
            else if (noRetorno && kCampos.contains(nome))
                campos.insert(nome, xml.readElementText().trimmed());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("retEvento")) {
            // The answer is complete here, and stopping keeps later elements from replacing its
            // values in the map.
            break;
        }
    }
    // The key and the event's type are optional in the result; when given they must be these.
    const int cStat = campos.value(QStringLiteral("cStat")).toInt();
    const QString chave = campos.value(QStringLiteral("chNFe"));
    const QString tipo = campos.value(QStringLiteral("tpEvento"));
    // An absent key or type passes, a different one fails. The protocol is required because it is
    // recorded with the cancellation.
    if ((!chave.isEmpty() && chave != prova.chave)
        || (!tipo.isEmpty() && tipo != QLatin1String("110111"))
        || !CancelamentoAceito(cStat)
        || campos.value(QStringLiteral("nProt")).isEmpty())
        return false;
    c.cStat = cStat;
    c.resposta = QString::number(cStat) + QStringLiteral(" - ") + campos.value(QStringLiteral("xMotivo"));
    c.protocolo = campos.value(QStringLiteral("nProt"));
    c.origem = OrigemCancelamento::Inicio;
    return true;
}

QString ArquivoDaProvaDeCancelamento(const QString &chave)
{
    const QString raiz = TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML.trimmed();
    // A key may come with a prefix or separators; what matters is that 44 digits remain, since the
    // listing of proofs looks for exactly that many.
    const QString digitos = Format::onlyDigits(chave);
    if (raiz.isEmpty() || digitos.size() != 44)
        return QString();
    return raiz + QStringLiteral("/NFe/Evento_Log/110111") + digitos
           + QStringLiteral("01-procEventoNFe.xml");
}

bool GuardarProvaDeCancelamento(const QString &chave, const QString &xml)
{
    const QString caminho = ArquivoDaProvaDeCancelamento(chave);
    if (caminho.isEmpty() || xml.trimmed().isEmpty())
        return false;
    // An existing proof is kept and counts as success, whatever the new text holds, so calling
    // again for the same key does no harm.
    if (QFileInfo::exists(caminho))
        return true;
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // The text goes to a temporary name first and takes the final one by renaming when complete.
    // An interrupted write leaves a ".gravando" file, which the listing of proofs does not match
    // and the next attempt truncates.
    QFile arquivo(caminho + QStringLiteral(".gravando"));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray corpo = xml.toUtf8();
    // A short write or a failed flush, as on a full disk, must not reach the rename.
    if (arquivo.write(corpo) != corpo.size() || !arquivo.flush()) {
        arquivo.remove();
        return false;
    }
    arquivo.close();
    return QFile::rename(arquivo.fileName(), caminho);
}

// Needs the proof's file to be on disk already, so GuardarProvaDeCancelamento, or whatever else
// writes the proof, has to come first.
void ArquivarCancelamento(int idDocumento, const QString &tipo, int idEmpresa, const QString &numero,
                          const QString &serie, const QDate &data, const QString &chave,
                          const CancelamentoRegistrado &c)
{
    const QString prova = ArquivoDaProvaDeCancelamento(chave);
    if (prova.isEmpty() || !QFileInfo::exists(prova))
        return;
    try {
        // The status belongs to the test: a row of the same document with another status does not
        // stop the cancellation from being archived.
        if (serverConnections().ConexaoDBNFe->exists(
                QStringLiteral("select 1 from ARQUIVOSNFE where ID_NF_CUPOM = :pa0 and "
                               "TIPONOTAINTERNO = :pa1 and STATUSINTERNO = 'C' and ID_EMPRESA = :pa2"),
                {idDocumento, tipo, idEmpresa}))
            return;
    } catch (const Error &) {
        // An archive that cannot be read is told by the insert below.
    }
    invoicingData().SalvarArquivoBancoDados_XML_Validado(idEmpresa, idEmpresa, numero, serie,
                                                         QStringLiteral("C"), tipo, c.protocolo,
                                                         c.cStat, idDocumento, data, prova);
}

QString SeriePrincipal()
{
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    if (!geral->active())
        geral->open();
    geral->first();
    return geral->isEmpty()
               ? QString()
               : geral->fieldByName(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"))->asString().trimmed();
}

QString MensagemSemSerie()
{
    return QStringLiteral("Atenção...\rA empresa não tem a série da NF-e: informe a \"Série NF-e Principal\" "
                          "em Configurações, \"Parâmetros Gerais\", aba \"Cadastro de Notas (E/S)\".");
}

bool AvisarSemSerie(const QString &serie)
{
    if (!serie.trimmed().isEmpty())
        return false;
    Messages::bringApplicationToFront();
    Messages::warning(MensagemSemSerie());
    return true;
}

namespace {

// One draw: the number after the last one of the model's series, and the series its last row
// names (the series looked up when it has none yet).
QString proximoNumero(int modelo, const QString &serieConsulta, QString &serieDaLinha)
{
    qint64 proximo = 1;
    serieDaLinha = serieConsulta;
    if (invoicingData().SelecionaSequencialNFe(serieConsulta, modelo)) {
        ClientDataSet *ultimo = DMServer2->sdsSequencial_Nfe;
        // Text that is no number converts to 0, so the draw then restarts at 1.
        proximo = ultimo->fieldByName(QStringLiteral("NUM_NOTA"))->asString().trimmed().toLongLong() + 1;
        serieDaLinha = ultimo->fieldByName(QStringLiteral("SERIE"))->asString().trimmed();
    }
    // Padded to eight digits: after "00000041" comes "00000042", and a series without rows starts
    // at "00000001".
    return QStringLiteral("%1").arg(proximo, 8, 10, QLatin1Char('0'));
}

} // namespace

// Reading the last number and recording the next are separate steps, so two workstations can pick
// the same one. The insert settles it, and the loser reads again. The output arguments are set on
// success alone.
bool SortearNumero(int modelo, QString &numero, QString &serie)
{
    const QString principal = SeriePrincipal();
    if (principal.isEmpty())
        return false;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        QString daSerie;
        const QString texto = proximoNumero(modelo, principal, daSerie);
        if (invoicingData().NFe_Inserir_Sequencia(texto, daSerie, modelo)) {
            numero = texto;
            serie = daSerie;
            return true;
        }
        if (!invoicingData().numberTakenElsewhere())
            return false; // told by the sequence: drawing again would fail again
    }
    return false;
}

// Differs from SortearNumero in the series: the last number is looked up in one and the new row is
// recorded under the other. The series named by the last row is read but not used.
bool SortearNumeroDaSerie(int modelo, const QString &serieConsulta, const QString &serieGravar,
                          QString &numero)
{
    if (serieConsulta.trimmed().isEmpty() || serieGravar.trimmed().isEmpty())
        return false;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        QString daSerie;
        const QString texto = proximoNumero(modelo, serieConsulta, daSerie);
        if (invoicingData().NFe_Inserir_Sequencia(texto, serieGravar, modelo)) {
            numero = texto;
            return true;
        }
        if (!invoicingData().numberTakenElsewhere())
            return false; // told by the sequence: drawing again would fail again
    }
    return false;
}

// A value under the limit is answered without touching the database: 9999.99 passes, 10000.00 goes
// on to the customer's row. A customer not found for the company gets the same message as one
// without a document.
QString MotivoSemConsumidor(int idCliente, int idEmpresa, double valorNota)
{
    if (!ConsumidorNFCe::ExigeIdentificacao(valorNota))
        return QString();
    auto cliente = serverConnections().Conexao->query(
        QStringLiteral("select PF_PJ, CPF, CNPJ, UF, RG from CLIENTE where ID = :pa0 and "
                       "ID_EMPRESA = :pa1"),
        {idCliente, idEmpresa});
    if (cliente.next()) {
        // The order matters: state "EX" is tested first, so a foreign company is judged by its RG
        // column and not by its CNPJ. After that "J" takes the CNPJ and everything else the CPF.
        const QString documento =
            cliente.value(3).toString().trimmed() == QLatin1String("EX") ? cliente.value(4).toString()
            : cliente.value(0).toString().trimmed() == QLatin1String("J") ? cliente.value(2).toString()
                                                                          : cliente.value(1).toString();
        if (ConsumidorNFCe::Identifica(documento))
            return QString();
    }
    return ConsumidorNFCe::MensagemSemIdentificacao(valorNota);
}

int ModeloDaVenda()
{
    return TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFCe() == QLatin1String("S") ? kModeloNFCe
                                                                                     : kModeloNFe;
}

// With the prefix, 47 characters lose three and leave 44: the first 43 go to the key and the last
// to the digit. For a CF-e the digit is given too, though the key still contains it.
void DividirChave(const QString &chave, bool prefixo, bool cfe, QString &chaveAcesso,
                  QString &digito)
{
    const QString semPrefixo = prefixo ? chave.mid(3) : chave;
    digito = semPrefixo.right(1);
    chaveAcesso = cfe ? semPrefixo : semPrefixo.left(semPrefixo.size() - 1);
}

// Instalment 2 of number "1234" and id 57 gives "002", "00001234-002" or "00000057-002". The
// widths are minimums, so longer values are not cut.
QString NumeroDoc(FormaDocumento forma, int parcela, const QString &numero, int idCupom)
{
    const QString p = QStringLiteral("%1").arg(parcela, 3, 10, QLatin1Char('0'));
    switch (forma) {
    case FormaDocumento::Parcela:
        return p;
    case FormaDocumento::NumeroParcela:
        return QStringLiteral("%1-%2").arg(numero.trimmed().toLongLong(), 8, 10, QLatin1Char('0')).arg(p);
    case FormaDocumento::IdParcela:
        return QStringLiteral("%1-%2").arg(idCupom, 8, 10, QLatin1Char('0')).arg(p);
    }
    return p;
}

int ModalidadeFrete(int tipoFrete)
{
    return tipoFrete >= 0 && tipoFrete <= 2 ? tipoFrete : 9;
}

QString pastaIntegracao()
{
    return LerValorIni(PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini"),
                       QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"));
}

QString arquivoAutoridades()
{
    return LerValorIni(PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini"),
                       QStringLiteral("NFe"), QStringLiteral("ArquivoCAs"))
        .trimmed();
}

// The row returned is the shared list itself, positioned on the match. Read its columns before the
// list is moved again, since a second search on it changes what the first pointer shows.
ClientDataSet *linhaDe(ClientDataSet *lista, const QString &chave, const QVariant &valorChave)
{
    if (!lista->active())
        lista->open();
    return lista->locate(chave, valorChave) ? lista : nullptr;
}

// Accepting a null row lets the result of linhaDe be passed straight in when the search may find
// nothing.
QString deLinha(ClientDataSet *linha, const char *coluna)
{
    return linha ? linha->fieldByName(QString::fromLatin1(coluna))->asString() : QString();
}

} // namespace VendaFiscal
