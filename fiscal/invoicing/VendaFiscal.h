#pragma once

#include "platform/ui/Messages.h"

#include <QList>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QWidget>

class ClientDataSet;
class Error;
class TfNFCupom;
class TfProgresso_NFe_NFCe;

// What the sale's and the nota's fiscal actions share: the document's number, the status a
// tax-authority code gives, the integrator's folder, the lookup rows the emission windows are
// filled from, and what a window reports.
namespace VendaFiscal {

// How an action settles the number and series of the document it builds.
enum class Esquema {
    PerguntarParar,   // a number: ask to keep it, No stops; none: draw and store on the sale
    Manter,           // a number: keep it; none: draw and store on the sale
    PerguntarSortear, // a number: ask to keep it, No draws one for the document only
};

struct Numeracao
{
    QString numero;
    QString serie;
    bool novo = false; // a number was drawn for this document
    int modelo = 0;    // the model whose sequence the number belongs to (kModeloNFe, kModeloNFCe)
};

// The status letter of a tax-authority code: authorised "A" (100, 150), cancelled "C" (101,
// 151, 155), batch in processing "L" (104), denied "D" (110, 301, 302, 303), anything else
// rejected "R".
QString SituacaoDoStatus(int cStat);

// Whether an answer to a cancellation accepted it: the event registered and linked to the
// document (135, or 155 out of time), or the document found cancelled (101, 151) by a query
// after the authority answered a repeated event 573 ("Duplicidade de evento"). The batch's 128
// says nothing of the event, and an event registered but not linked (136) leaves the document
// authorised.
bool CancelamentoAceito(int cStat);

// How the program learned that the authority registered a document's cancellation: the
// cancellation's own answer, a query of the document ("Verificar NF-e", or the query after a
// repeated event), or the proof of the cancellation found at the start, the program having
// ended before it recorded it.
enum class OrigemCancelamento { Cancelamento, Consulta, Inicio };

// A cancellation the authority registered, as the document records it: the answer's code and
// text ("135 - Evento registrado e vinculado a NF-e") and the cancellation's protocol.
struct CancelamentoRegistrado
{
    int cStat = 0;
    QString resposta;
    QString protocolo;
    OrigemCancelamento origem = OrigemCancelamento::Cancelamento;

    // The answer as the document keeps it: the text, then "|Protocolo: " and the protocol.
    QString respostaGravada() const
    {
        return resposta + QStringLiteral(" |Protocolo: ") + protocolo;
    }
    // How the audit row names the path the program learned it by.
    QString origemTexto() const;
};

// A proof of a cancellation that this workstation received: the authority's answer that
// registered it, which the fiscal component keeps in the event folder of the issuer's XML folder
// ("NFe/Evento_Log/110111" + key + "01-procEventoNFe.xml") as soon as the answer comes.
struct ProvaDeCancelamento
{
    QString chave; // the document's 44 digits
    QString arquivo;
};
// The proofs in the issuer's event folder; none when the issuer keeps no XML folder.
QList<ProvaDeCancelamento> ProvasDeCancelamento();
// The cancellation the proof holds for its key, as the authority registered it (135, 136 or
// 155), the path being the start; false when it holds none.
bool LerProvaDeCancelamento(const ProvaDeCancelamento &prova, CancelamentoRegistrado &c);

// Where the proof of the document's cancellation is kept: the issuer's event folder, named by
// the key and the event ("NFe/Evento_Log/110111" + key + "01-procEventoNFe.xml"); empty when
// the issuer keeps no XML folder. The proof is written whatever "Salvar XML" says: it is the
// document's record of its cancellation.
QString ArquivoDaProvaDeCancelamento(const QString &chave);
// Keeps the proof (the authority's procEventoNFe) of the key's cancellation where the start
// and the archive look for it, unless one is there already; false when it cannot be written.
bool GuardarProvaDeCancelamento(const QString &chave, const QString &xml);
// The cancellation of a recorded document ("NFS" a sale, "NFE" a return or entry, "NFN" a nota)
// in the fiscal archive (ARQUIVOSNFE) with its proof, once: nothing when its row is there, or
// when this workstation holds no proof of it. Every path that records a cancellation calls it.
void ArquivarCancelamento(int idDocumento, const QString &tipo, int idEmpresa, const QString &numero,
                          const QString &serie, const QDate &data, const QString &chave,
                          const CancelamentoRegistrado &c);

// A step after the authority's verdict on a cancellation failed: the user is told what was
// left and how it is done later (the prefix, ending in a line to which the reason is added),
// with the reason; a step that told its own error adds none, and a refusal under lock says its
// own whole text.
void AvisarFalhaAposCancelamento(const Error &e, const QString &prefixo);

// The company's main NF-e series ("Série NF-e Principal" of the general settings), trimmed;
// empty when the settings name none.
QString SeriePrincipal();
// What the user is told when a number is to be drawn in a series that is empty: where the
// company's main series is set.
QString MensagemSemSerie();
// Shows that message and answers true when the series is empty: a number is never drawn or
// recorded without its series.
bool AvisarSemSerie(const QString &serie);

// The next number of the model's sequence (kModeloNFe, kModeloNFCe) in the company's main
// series, recorded at once in SEQUENCIAL_NFE; a number another workstation recorded first is
// refused by the table's key and the next is drawn. False when no number could be recorded
// (and always without a main series: callers check it first with AvisarSemSerie).
bool SortearNumero(int modelo, QString &numero, QString &serie);
// The same in the series given (looked up), recorded under the series to record; false when
// either series is empty.
bool SortearNumeroDaSerie(int modelo, const QString &serieConsulta, const QString &serieGravar,
                          QString &numero);
// Whether an NFC-e of that value may name the customer as its consumer: empty when it may
// (a value under the legal limit, or a customer with a CPF or CNPJ, a foreigner's document),
// else what the user is told. Checked before a number is drawn: the document would be refused
// before it is sent.
QString MotivoSemConsumidor(int idCliente, int idEmpresa, double valorNota);
// The model whose sequence numbers a sale before its document is chosen (a sale numbered as it
// is made, from a quote, a service order or a consignment): the NFC-e's where the company
// issues NFC-e, else the NF-e's. A document of the other model draws a number of its own.
int ModeloDaVenda();

// The key as a window returns it, split into the sale's 43 digits and check digit. The Tuca
// window and a CF-e carry a three-letter prefix; a CF-e keeps all 44 digits in the first part.
void DividirChave(const QString &chave, bool prefixo, bool cfe, QString &chaveAcesso,
                  QString &digito);

// The instalment's document number in the three forms the actions hand over.
enum class FormaDocumento { Parcela, NumeroParcela, IdParcela };
QString NumeroDoc(FormaDocumento forma, int parcela, const QString &numero, int idCupom);

// The freight mode handed to the window: 0, 1 and 2 as they are, anything else 9.
int ModalidadeFrete(int tipoFrete);

// The outside integrator's folder: DiretorioNFe of the [NFe] section of ConfigCaminhos.ini.
QString pastaIntegracao();
// The workstation's file of ICP-Brasil certificate authorities (PEM): ArquivoCAs of the [NFe]
// section of ConfigCaminhos.ini, trimmed; empty when not set. The authority's servers are
// trusted through it, and received notas' signatures are checked against it.
QString arquivoAutoridades();

// The row of a lookup list (opened when closed) whose key has the value, or nullptr.
ClientDataSet *linhaDe(ClientDataSet *lista, const QString &chave, const QVariant &valorChave);
// A column of such a row as text; empty without a row.
QString deLinha(ClientDataSet *linha, const char *coluna);

// What an emission window reports after its job.
struct Retorno
{
    bool ok = false;
    QString chave;
    int cStat = 0;
    QString resposta;
    QString protocolo;
    QString xml;
    QString pasta;
    QString arquivoTxt;
};

// Runs an emission window (either kind) modally and reads what it reports.
template <typename Janela>
Retorno mostrar(Janela &j)
{
    ModalRunner::exec(&j);
    // The window the job was started from takes the keyboard back: the messages the job
    // showed over its window, which then closed itself, may leave no window of the program
    // active, and the screen's keys (Esc among them) would wait for a click.
    if (QWidget *tela = j.parentWidget()) {
        QWidget *janela = tela->window();
        janela->raise();
        janela->activateWindow();
    }
    Retorno r;
    r.ok = j.bProcesso_Geracao_OK;
    r.chave = j.sChaveAcessoNFe;
    r.cStat = j.WS_cStat;
    r.resposta = j.sRespostaSEFAZ;
    r.protocolo = j.sWS_Protocolo;
    r.xml = j.sNomeCaminhoArquivoXML;
    r.pasta = j.sCaminho_integracao_nfe + QStringLiteral("/");
    r.arquivoTxt = j.sNomeArquivoTxtGerado;
    return r;
}

} // namespace VendaFiscal
