/*
 * Writes batches of NF-e events as envEvento XML and loads events from XML or from INI text. The
 * Evento list is the shared state: the readers fill it, GerarXML walks it to write the common part
 * of each event, and gerarDetalhes adds what depends on the event type, with gerarEPEC for the
 * largest case. Problems found while writing are noted as alerts in Gerador and decide the result,
 * but do not stop the writing. One table supplies the descriptions for both the XML and printing.
 * Reading XML goes through a temporary TRetEventoNFe whose values are copied into a new list item.
 */
#include "dfe/services/messages/EventoNFe.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/services/NFeNamespace.h"
#include "dfe/services/messages/MessageSupport.h"
#include "dfe/services/messages/RetEventoNFe.h"
#include "platform/Format.h"
#include "platform/os/IniFile.h"

// The standard conditions of use of a correction letter. SetxCondUso puts this text in place of an
// empty one, so an edit here changes what such letters send in xCondUso.
const QString CONDICOES_USO_CCE = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 "
    "de dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao "
    "de documento fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, "
    "quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

namespace {

// The event types with their descriptions: the short one written in descEvento and the
// printed one (the short one where none is given). Types not listed have neither.
struct DescricaoEvento
{
    TpcnTpEvento tipo;
    const char *curta;
    // Null marks a type without a printed text of its own; DescricaoTipoEvento then uses curta.
    const char *impressa = nullptr;
};

// Add a row here to give a new event type its descriptions; the search goes by tipo and takes the
// first match, so each type needs just one row. The accented texts are read as UTF-8 by the
// lookups, which the encoding of this source must respect.
constexpr DescricaoEvento kDescricoes[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, "CT-e Cancelado"},
    {teMDFeCancelado, "MDF-e Cancelado"},
    {teVistoriaSuframa, "Vistoria SUFRAMA"},
    {tePedProrrog1, "Pedido de Prorrogacao"},
    {tePedProrrog2, "Pedido de Prorrogacao"},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao"},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao"},
    {teEventoFiscoPP1, "Evento Fisco"},
    {teEventoFiscoPP2, "Evento Fisco"},
    {teEventoFiscoCPP1, "Evento Fisco"},
    {teEventoFiscoCPP2, "Evento Fisco"},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {teCTeAutorizado, "CT-e Autorizado"},
    {teMDFeAutorizado, "MDF-e Autorizado"},
    {teMDFeAutorizado2, "MDF-e Autorizado"},
    {teMDFeCancelado2, "MDF-e Cancelado"},
    {teCancSubst, "Cancelamento por substituicao"},
};

// The result points into the static table, so it stays valid and must not be freed. It is null for
// a type that has no row, which both callers test for.
const DescricaoEvento *descricao(TpcnTpEvento tipo)
{
    for (const DescricaoEvento &d : kDescricoes) {
        if (d.tipo == tipo)
            return &d;
    }
    return nullptr;
}

const QString kNamespace = NAME_SPACE_NFE_ATRIBUTO;
const QString kInvalido = QStringLiteral("Conteúdo inválido");

// The UTC offset of the state of a body's code (the national codes 90 and 91 count as DF).
QString comFuso(const QDateTime &momento, int codigoUF)
{
    // The offset is asked for the given moment, not for the present, so a date in the past gets
    // the offset that belongs to it.
    return DataHoraToStrXML(momento) + FusoHorarioDaUF(CodigoUFToUF(codigoUF), momento);
}

// A decimal of the event INI: "." or "," as separator, 0 when it is no number.
Currency decimalIni(const IniFile &ini, const QString &secao, const QString &chave)
{
    bool ok = false;
    const double v = Format::parseDecimal(ini.readString(secao, chave).trimmed(), &ok);
    return ok ? Currency::fromDouble(v) : Currency();
}

// A date-time of the event INI: "-" or "/" between day, month and year; "0" or empty is none.
QDateTime dataIni(const IniFile &ini, const QString &secao, const QString &chave)
{
    QString texto = ini.readString(secao, chave).trimmed();
    if (texto.isEmpty() || texto == QLatin1String("0"))
        return QDateTime();
    // One separator is enough for the parser: "31-12-2024 10:00" is parsed as "31/12/2024 10:00".
    // A text that still can't be parsed gives the same null date-time as an absent one.
    texto.replace(QLatin1Char('-'), QLatin1Char('/'));
    bool ok = false;
    const QDateTime valor = Format::parseDateTime(texto, &ok);
    return ok ? valor : QDateTime();
}

} // namespace

// An unlisted type gives an empty text here, whereas DescricaoTipoEvento gives "Não Definido" for
// it.
QString DescricaoCurtaEvento(TpcnTpEvento tipo)
{
    const DescricaoEvento *d = descricao(tipo);
    return d ? QString::fromUtf8(d->curta) : QString();
}

QString TInfEvento::DescricaoTipoEvento(TpcnTpEvento TipoEvento)
{
    const DescricaoEvento *d = descricao(TipoEvento);
    if (!d)
        return QStringLiteral("Não Definido");
    // For example, teCCe gives "CARTA DE CORREÇÃO ELETRÔNICA", while teCTeCancelado has no printed
    // text and gives "CT-e Cancelado".
    return QString::fromUtf8(d->impressa ? d->impressa : d->curta);
}

void TDetEvento::SetxCondUso(const QString &AValue)
{
    // Both readers store the text through this setter, so an event loaded without conditions of
    // use ends up with the standard ones.
    FxCondUso = AValue.isEmpty() ? CONDICOES_USO_CCE : AValue;
}

int TInfEvento::cOrgao() const
{
    // A code that was set explicitly wins. Otherwise the state code is taken from the first two
    // digits of the access key: a key starting with "35" gives 35. An empty or non-numeric start
    // gives 0, so chNFe should be filled before this is relied on.
    if (FcOrgao != 0)
        return FcOrgao;
    bool ok = false;
    const int codigo = chNFe.left(2).toInt(&ok);
    return ok ? codigo : 0;
}

// ---- writing ---------------------------------------------------------------------------

bool TEventoNFe::GerarXML()
{
    TGerador &g = Gerador;
    g.ArquivoFormatoXML.clear();
    g.wGrupo(MessageSupport::raiz(QStringLiteral("envEvento"), kNamespace, Versao));
    g.wCampo(tcInt, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote,
             QStringLiteral("Numero do Lote"));

    for (TInfEventoCollectionItem &item : Evento) {
        TInfEvento &e = item.InfEvento;
        // The Id is "ID", the event type, the key's digits and the sequence number padded to two
        // digits. With a six-digit type, a 44-digit key and sequence 1 that makes 2 + 6 + 44 + 2 =
        // 54 characters, ending in "01". It is stored in the event and replaces any id read
        // earlier, which is why the loop takes the items by non-const reference.
        e.id = QLatin1String("ID") + e.TipoEvento() + Format::onlyDigits(e.chNFe)
            + QString::number(e.nSeqEvento).rightJustified(2, QLatin1Char('0'));

        g.wGrupo(MessageSupport::raiz(QStringLiteral("evento"), kNamespace, Versao));
        g.wGrupo(QLatin1String("infEvento Id=\"") + e.id + QLatin1Char('"'));
        // Less than 54 characters means that a part is too short, usually an incomplete or empty
        // key. The event is still written; the alert makes the result false.
        if (e.id.size() < 54)
            g.wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QString(),
                      QStringLiteral("ID de Evento inválido"));

        g.wCampo(tcInt, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, 1, e.cOrgao());
        g.wCampo(tcStr, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, 1,
                 TipoAmbienteToStr(e.tpAmb), QStringLiteral("Identificação do Ambiente"));
        // Punctuation is removed first, so a formatted number is judged by its digits alone: 14 of
        // them select the CNPJ element and 11 the CPF element.
        const QString autor = Format::onlyDigits(e.CNPJ);
        if (autor.size() == 14) {
            g.wCampo(tcStr, QStringLiteral("HP10"), QStringLiteral("CNPJ"), 14, 14, 1, autor,
                     QStringLiteral("CNPJ(MF)"));
            // The check digits are tested after the element has been written, so an invalid number
            // appears in the XML and is also noted as an alert.
            if (!ValidarCNPJ(autor))
                g.wAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"),
                          QStringLiteral("CNPJ(MF)"), kInvalido);
        } else if (autor.size() == 11) {
            g.wCampo(tcStr, QStringLiteral("HP11"), QStringLiteral("CPF"), 11, 11, 1, autor,
                     QStringLiteral("CPF"));
            if (!ValidarCPF(autor))
                g.wAlerta(QStringLiteral("HP11"), QStringLiteral("CPF"), QStringLiteral("CPF"),
                          kInvalido);
        }
        g.wCampo(tcStr, QStringLiteral("HP12"), QStringLiteral("chNFe"), 44, 44, 1, e.chNFe,
                 QStringLiteral("Chave do DFe"));
        if (!ValidarChaveAcesso(e.chNFe))
            g.wAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"),
                      QStringLiteral("Chave do DFe"), QStringLiteral("Chave de NFe inválida"));
        // The offset follows cOrgao(), so when no code was set it is that of the state in the
        // access key.
        g.wCampo(tcStr, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, 1,
                 comFuso(e.dhEvento, e.cOrgao()));
        g.wCampo(tcInt, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1,
                 e.TipoEvento().toInt());
        g.wCampo(tcInt, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, 1,
                 e.nSeqEvento);
        g.wCampo(tcStr, QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, 1, Versao);

        // The group detEvento is opened here and closed after gerarDetalhes, so whatever that
        // method writes lands inside it, after descEvento.
        g.wGrupo(QLatin1String("detEvento versao=\"") + Versao + QLatin1Char('"'));
        g.wCampo(tcStr, QStringLiteral("HP19"), QStringLiteral("descEvento"), 4, 60, 1,
                 e.DescEvento());
        gerarDetalhes(e);
        g.wGrupo(QStringLiteral("/detEvento"));
        g.wGrupo(QStringLiteral("/infEvento"));
        // A signature is written only when it has a URI, so an unsigned event gets none. It has a
        // generator of its own; the indentation option is copied over so that its text matches the
        // rest, and the result is inserted after infEvento but still within evento.
        if (!item.signature.URI.isEmpty()) {
            item.signature.Gerador.Opcoes.IdentarXML = g.Opcoes.IdentarXML;
            item.signature.GerarXML();
            g.wTexto(item.signature.Gerador.ArquivoFormatoXML);
        }
        g.wGrupo(QStringLiteral("/evento"));
    }
    g.wGrupo(QStringLiteral("/envEvento"));
    // The XML is complete in Gerador.ArquivoFormatoXML whatever the result; false only says that
    // at least one alert was noted.
    return g.ListaDeAlertas.isEmpty();
}

// Writes the fields that belong to one event type, in the order in which they appear in the XML. A
// type without a case, such as teManifDestConfirmacao or teManifDestCiencia, adds nothing, and its
// detEvento holds only descEvento.
void TEventoNFe::gerarDetalhes(const TInfEvento &e)
{
    TGerador &g = Gerador;
    const TDetEvento &d = e.detEvento;
    // Shortens the text fields below: the type is tcStr and the occurrence 1 for all of them, so a
    // call gives only the id, tag, length range, value and an optional description.
    auto texto = [&g](const char *id, const char *tag, int min, int max, const QString &valor,
                      const QString &descricao = QString()) {
        g.wCampo(tcStr, QLatin1String(id), QLatin1String(tag), min, max, 1, valor, descricao);
    };
    switch (e.tpEvento) {
    case teCCe:
        texto("HP20", "xCorrecao", 15, 1000, d.xCorrecao);
        texto("HP20a", "xCondUso", 1, 5000, d.xCondUso());
        break;
    case teCancelamento:
        texto("HP20", "nProt", 15, 15, d.nProt);
        texto("HP21", "xJust", 15, 255, d.xJust);
        break;
    // Of the four recipient manifestations handled in this file, this is the one that carries a
    // justification.
    case teManifDestOperNaoRealizada:
        texto("HP21", "xJust", 15, 255, d.xJust);
        break;
    case teEPECNFe:
        gerarEPEC(e);
        break;
    case tePedProrrog1:
    case tePedProrrog2:
        texto("P19", "nProt", 15, 15, d.nProt);
        // The item number goes into the group's attribute and the quantity into its child element.
        // An empty list writes no group at all.
        for (const TitemPedidoCollectionItem &item : d.itemPedido) {
            g.wGrupo(QLatin1String("itemPedido numItem=\"") + QString::number(item.numItem)
                     + QLatin1Char('"'));
            g.wCampo(tcDe2, QStringLiteral("P22"), QStringLiteral("qtdeItem"), 1, 15, 1,
                     item.qtdeItem, QStringLiteral("***"));
            g.wGrupo(QStringLiteral("/itemPedido"));
        }
        break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        // The 54 characters are the length of an event Id as GerarXML builds it, since the field
        // refers to the request being cancelled by that Id.
        texto("P19", "idPedidoCancelado", 54, 54, d.idPedidoCancelado);
        texto("P20", "nProt", 15, 15, d.nProt);
        break;
    case teCancSubst:
        g.wCampo(tcInt, QStringLiteral("HP20"), QStringLiteral("cOrgaoAutor"), 1, 2, 1,
                 d.cOrgaoAutor);
        // The author type is the constant 1 for this event; d.tpAutor is used only by gerarEPEC.
        g.wCampo(tcInt, QStringLiteral("HP21"), QStringLiteral("tpAutor"), 1, 1, 1, 1);
        texto("HP22", "verAplic", 1, 20, d.verAplic);
        texto("HP23", "nProt", 15, 15, d.nProt);
        texto("HP30", "xJust", 15, 255, d.xJust);
        texto("HP31", "chNFeRef", 44, 44, d.chNFeRef, QStringLiteral("Chave do DFe"));
        // The referenced key is that of another document, so it is validated separately from the
        // event's own chNFe, which GerarXML has already checked.
        if (!ValidarChaveAcesso(d.chNFeRef))
            g.wAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"),
                      QStringLiteral("Chave do DFe"),
                      QStringLiteral("Chave de NFe Refenciada inválida"));
        break;
    default:
        break;
    }
}

// Writes the details of an EPEC. The fields up to IE are common; after that the document model
// found in the access key decides where the totals stand and whether the recipient is required.
void TEventoNFe::gerarEPEC(const TInfEvento &e)
{
    TGerador &g = Gerador;
    const TDetEvento &d = e.detEvento;
    g.wCampo(tcInt, QStringLiteral("P20"), QStringLiteral("cOrgaoAutor"), 1, 2, 1,
             d.cOrgaoAutor);
    g.wCampo(tcStr, QStringLiteral("P21"), QStringLiteral("tpAutor"), 1, 1, 1,
             TipoAutorToStr(d.tpAutor));
    g.wCampo(tcStr, QStringLiteral("P22"), QStringLiteral("verAplic"), 1, 20, 1, d.verAplic);
    // The issue time takes its offset from cOrgaoAutor, unlike dhEvento, which takes it from
    // cOrgao(). The two may differ when the event is addressed to a national body.
    g.wCampo(tcStr, QStringLiteral("P23"), QStringLiteral("dhEmi"), 1, 50, 1,
             comFuso(d.dhEmi, d.cOrgaoAutor));
    g.wCampo(tcStr, QStringLiteral("P24"), QStringLiteral("tpNF"), 1, 1, 1, TipoNFeToStr(d.tpNF));
    g.wCampo(tcStr, QStringLiteral("P25"), QStringLiteral("IE"), 2, 14, 1, d.IE);

    // The recipient's identification: a foreign id, else its CPF or CNPJ.
    auto identificacao = [&] {
        // A foreign id takes precedence over CNPJCPF. The state "EX" also selects this element
        // when the id is empty, so a recipient abroad is not identified by a CPF or CNPJ.
        if (!d.dest.idEstrangeiro.isEmpty() || d.dest.UF == QLatin1String("EX")) {
            g.wCampo(tcStr, QStringLiteral("P30"), QStringLiteral("idEstrangeiro"), 5, 20, 1,
                     d.dest.idEstrangeiro);
            return;
        }
        const QString numero = Format::onlyDigits(d.dest.CNPJCPF);
        if (numero.size() == 11) {
            g.wCampo(tcStr, QStringLiteral("P29"), QStringLiteral("CPF"), 11, 11, 1, numero);
            if (!ValidarCPF(numero))
                g.wAlerta(QStringLiteral("P29"), QStringLiteral("CPF"), QString(), kInvalido);
        } else if (numero.size() == 14) {
            g.wCampo(tcStr, QStringLiteral("P28"), QStringLiteral("CNPJ"), 14, 14, 1, numero,
                     QStringLiteral("CNPJ(MF)"));
            if (!ValidarCNPJ(numero))
                g.wAlerta(QStringLiteral("P28"), QStringLiteral("CNPJ"),
                          QStringLiteral("CNPJ(MF)"), kInvalido);
        }
    };
    auto valor = [&g](const char *id, const char *tag, Currency v, const char *descricao) {
        g.wCampo(tcDe2, QLatin1String(id), QLatin1String(tag), 1, 15, 1, v,
                 QString::fromUtf8(descricao));
    };

    // Characters 20 and 21 of the key, counted from 0, hold the model: they follow the state (2),
    // year and month (4) and the issuer's CNPJ (14), and 2 + 4 + 14 = 20. For model 55 the
    // recipient group is written unconditionally and encloses the three totals, so the method
    // returns before the other layout.
    if (Format::onlyDigits(e.chNFe).mid(20, 2) == QLatin1String("55")) {
        g.wGrupo(QStringLiteral("dest"));
        g.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, 1, d.dest.UF);
        identificacao();
        if (!d.dest.IE.isEmpty())
            g.wCampo(tcStr, QStringLiteral("P31"), QStringLiteral("IE"), 2, 14, 1, d.dest.IE);
        valor("P32", "vNF", d.vNF, "Valor Total do DF-e");
        valor("P33", "vICMS", d.vICMS, "Valor do ICMS");
        valor("P34", "vST", d.vST, "Valor TOTAL Icms substituição Tributária");
        g.wGrupo(QStringLiteral("/dest"));
        return;
    }
    // For the other models the recipient is optional and is written only when both a state and
    // some identification are known. Here the group is closed before the totals, which follow it
    // as siblings, and vST is not written.
    if (!d.dest.UF.isEmpty() && (!d.dest.CNPJCPF.isEmpty() || !d.dest.idEstrangeiro.isEmpty())) {
        g.wGrupo(QStringLiteral("dest"));
        g.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, 1, d.dest.UF);
        identificacao();
        g.wGrupo(QStringLiteral("/dest"));
    }
    valor("P32", "vNF", d.vNF, "Valor Total do DF-e");
    valor("P33", "vICMS", d.vICMS, "Valor do ICMS");
}

// Names the file by batch or by document, depending on the type: batch 7 of correction letters
// gives "7-cce.xml", while an EPEC uses the key of the first event. With an empty Evento list the
// key is empty and only the suffix remains.
QString TEventoNFe::ObterNomeArquivo(TpcnTpEvento tpEvento) const
{
    const QString lote = QString::number(idLote);
    const QString chave = Evento.Count() > 0 ? Evento[0].InfEvento.chNFe : QString();
    switch (tpEvento) {
    case teCCe:
        return lote + QLatin1String("-cce.xml");
    case teCancelamento:
    case teCancSubst:
        return lote + QLatin1String("-can-eve.xml");
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
        return lote + QLatin1String("-man-des.xml");
    case teEPECNFe:
        return chave + QLatin1String("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2:
        return chave + QLatin1String("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        return chave + QLatin1String("-can-prorr.xml");
    default:
        // A type without a name raises instead of getting a general one, so a new event type needs
        // a case here before its file can be saved under this name.
        throw EventoException(QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }
}

// ---- reading ---------------------------------------------------------------------------

bool TEventoNFe::LerXML(const QString &CaminhoArquivo)
{
    return LerXMLFromString(FiscalText::readTextFile(CaminhoArquivo));
}

// Appends one event to the list and doesn't clear the list first, so reading two texts one after
// the other gathers both events. Only the first answer in the text is taken over.
bool TEventoNFe::LerXMLFromString(const QString &AXML)
{
    TRetEventoNFe leitor;
    leitor.Leitor.Arquivo = AXML;
    // The result is kept for the end and not tested here: the copy goes ahead after a failed read
    // too, so an item is added even when false is returned.
    const bool resultado = leitor.LerXml();

    TInfEventoCollectionItem &item = *Evento.New();
    TInfEvento &e = item.InfEvento;
    const TInfEvento &lido = leitor.InfEvento;
    e.id = lido.id;
    // The getter gives the effective code, so a code that was only derived from the key is stored
    // as an explicit one here.
    e.SetcOrgao(lido.cOrgao());
    e.tpAmb = lido.tpAmb;
    e.CNPJ = lido.CNPJ;
    e.chNFe = lido.chNFe;
    e.dhEvento = lido.dhEvento;
    e.tpEvento = lido.tpEvento;
    e.nSeqEvento = lido.nSeqEvento;
    e.versaoEvento = lido.versaoEvento;
    TDetEvento &d = e.detEvento;
    const TDetEvento &dl = lido.detEvento;
    d.xCorrecao = dl.xCorrecao;
    d.SetxCondUso(dl.xCondUso());
    d.nProt = dl.nProt;
    d.xJust = dl.xJust;
    d.chNFeRef = dl.chNFeRef;
    d.cOrgaoAutor = dl.cOrgaoAutor;
    d.tpAutor = dl.tpAutor;
    d.verAplic = dl.verAplic;
    d.dhEmi = dl.dhEmi;
    d.tpNF = dl.tpNF;
    d.IE = dl.IE;
    d.dest = dl.dest;
    d.vNF = dl.vNF;
    d.vICMS = dl.vICMS;
    d.vST = dl.vST;
    // The reader is a local object that ends with this method, so what the new item needs from it
    // has to be taken over before the return.
    item.signature.Assign(leitor.signature);

    // Without an answer in the text, the item's RetInfEvento keeps its defaults.
    if (leitor.retEvento.Count() > 0) {
        const TRetInfEvento &r = leitor.retEvento[0].RetInfEvento;
        TRetInfEvento &destino = item.RetInfEvento;
        destino.Id = r.Id;
        destino.tpAmb = r.tpAmb;
        destino.verAplic = r.verAplic;
        destino.cOrgao = r.cOrgao;
        destino.cStat = r.cStat;
        destino.xMotivo = r.xMotivo;
        destino.chNFe = r.chNFe;
        destino.tpEvento = r.tpEvento;
        destino.xEvento = r.xEvento;
        destino.nSeqEvento = r.nSeqEvento;
        destino.cOrgaoAutor = r.cOrgaoAutor;
        destino.CNPJDest = r.CNPJDest;
        destino.emailDest = r.emailDest;
        destino.dhRegEvento = r.dhRegEvento;
        destino.nProt = r.nProt;
        destino.XML = r.XML;
    }
    return resultado;
}

// Replaces the whole event list with the events of an INI text, in contrast to the XML reader,
// which appends. With CCe true, the events are treated as correction letters whatever type the
// text gives.
bool TEventoNFe::LerFromIni(const QString &AIniString, bool CCe)
{
    const IniFile ini = IniFile::fromText(MessageSupport::textoIni(AIniString));

    Evento.Clear();
    // The batch number is looked for in the EVENTO section first, then in CCE, and is 0 when
    // neither has it.
    idLote = ini.readInteger(QStringLiteral("EVENTO"), QStringLiteral("idLote"),
                             ini.readInteger(QStringLiteral("CCE"), QStringLiteral("idLote"), 0));
    const QString dest = QStringLiteral("DEST");
    for (int n = 1;; ++n) {
        // The sections are numbered from 1 with three digits: EVENTO001, EVENTO002 and so on,
        // EVENTO012 for the twelfth.
        const QString secao = QLatin1String("EVENTO") + QString::number(n).rightJustified(3, '0');
        // A missing section or key gives the default "FIM", which ends the loop just as an empty
        // key does. The numbering must have no gaps: with EVENTO001 and EVENTO003 alone, only the
        // first is read.
        const QString chave = ini.readString(secao, QStringLiteral("chNFe"), QStringLiteral("FIM"));
        if (chave == QLatin1String("FIM") || chave.isEmpty())
            break;
        TInfEvento &e = Evento.New()->InfEvento;
        auto texto = [&](const char *k, const QString &padrao = QString()) {
            return ini.readString(secao, QLatin1String(k), padrao);
        };
        // A missing code is stored as 0, which makes cOrgao() fall back on the first digits of
        // chNFe.
        e.SetcOrgao(ini.readInteger(secao, QStringLiteral("cOrgao"), 0));
        e.CNPJ = texto("CNPJ");
        e.chNFe = chave;
        e.dhEvento = dataIni(ini, secao, QStringLiteral("dhEvento"));
        e.tpEvento = CCe ? teCCe : MessageSupport::tpEventoNFe(texto("tpEvento"));
        e.nSeqEvento = ini.readInteger(secao, QStringLiteral("nSeqEvento"), 1);
        e.versaoEvento = texto("versaoEvento", QStringLiteral("1.00"));
        TDetEvento &d = e.detEvento;
        d.cOrgaoAutor = ini.readInteger(secao, QStringLiteral("cOrgaoAutor"), 0);
        d.verAplic = texto("verAplic", QStringLiteral("1.0"));
        // The type read above decides which fields are taken, so it must be assigned before this
        // test. The EPEC fields are left at their defaults for other types, and the texts and
        // protocol of the other types are not read for an EPEC.
        if (e.tpEvento == teEPECNFe) {
            bool ok = false;
            d.tpAutor = StrToTipoAutor(ok, texto("tpAutor", QStringLiteral("1")));
            d.dhEmi = dataIni(ini, secao, QStringLiteral("dhEmi"));
            d.tpNF = StrToTipoNFe(ok, texto("tpNF", QStringLiteral("1")));
            d.IE = texto("IE");
            // The recipient comes from the single DEST section and not from the numbered one, so
            // several EPEC events in one text share the same recipient.
            d.dest.UF = ini.readString(dest, QStringLiteral("DestUF"));
            d.dest.CNPJCPF = ini.readString(dest, QStringLiteral("DestCNPJCPF"));
            d.dest.IE = ini.readString(dest, QStringLiteral("DestIE"));
            d.vNF = decimalIni(ini, secao, QStringLiteral("vNF"));
            d.vICMS = decimalIni(ini, secao, QStringLiteral("vICMS"));
            d.vST = decimalIni(ini, secao, QStringLiteral("vST"));
        } else {
            d.xCorrecao = texto("xCorrecao");
            d.SetxCondUso(texto("xCondUso"));
            d.nProt = texto("nProt");
            d.xJust = texto("xJust");
            d.chNFeRef = texto("chNFeRef");
        }
    }
    // The result is true even when no event section was found; an empty Evento list is the sign
    // that nothing was read.
    return true;
}
