/*
 * Builds the customer list in one of three layouts over the dataset of the customer search. The
 * constructor picks a column table for the layout, then walks that table twice, once for the
 * headings and once for the detail fields, so both stay aligned. The document column of the CPF
 * layout is added apart, because its value is computed for each row by DocumentoDoCliente.
 */
#include "customers/registry/RelClientes.h"

#include "core/PartyLookups.h"

#include <vector>

TfRelClientes::TfRelClientes(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelClientes"));
    setDataSet(partyLookups().cdsConsCliente);
    RLLabelTitulo = adicionarTituloListagem(layout == Layout::RLReport
                                                ? QStringLiteral("Listagem de Clientes - Simples")
                                                : QStringLiteral("Listagem de Clientes"));
    const TextStyle texto = plain(7);
    const TextStyle rotulo = bold(7);
    Band &filtro = RLReport.addBand(BandType::Title, 5);
    // The label starts empty and shrinks its text to fit the width. The conditional below picks
    // which of the three members receives its address; the other two stay null, so a caller must
    // use the one of its layout.
    Label *textoFiltro = &filtro.label({0, 0, 190, 4.5}, QString(), plain(7));
    textoFiltro->shrinkToFit = true;
    (layout == Layout::RLReport                     ? rlTextoSimples
     : layout == Layout::RLReportCompletaNascimento ? rlTextoDetalhado
                                                    : rlTextoDetalhadoCPF) = textoFiltro;

    struct Coluna
    {
        const char *titulo, *campo;
        double x, largura;
    };
    // Each column starts one unit after the previous one ends: in the simple list, 0 + 12 + 1 = 13
    // and 13 + 62 + 1 = 76. Widening a column means moving all those to its right.
    std::vector<Coluna> colunas;
    if (layout == Layout::RLReport) {
        colunas = {{"Código", "ID", 0, 12},          {"Nome Cliente / Fantasia", "NOME", 13, 62},
                   {"Razão Social", "RAZAO", 76, 50}, {"Telefone", "FONE1", 127, 24},
                   {"Celular", "CELULAR1", 152, 25}, {"UF", "UF", 178, 10}};
    } else if (layout == Layout::RLReportCompletaNascimento) {
        colunas = {{"Código", "ID", 0, 11},        {"Nome Cliente / Fantasia", "NOME", 12, 48},
                   {"Endereço", "ENDERECO", 61, 40}, {"Municipio", "CIDADE", 102, 28},
                   {"Telefone", "FONE1", 131, 21},   {"Celular", "CELULAR1", 153, 21},
                   {"Dt.Nasc.", "DTNASCIMENTO", 175, 16}};
    } else {
        colunas = {{"Código", "ID", 0, 11},        {"Nome Cliente / Fantasia", "NOME", 12, 44},
                   {"Endereço", "ENDERECO", 57, 32}, {"Municipio", "CIDADE", 90, 26},
                   {"Telefone", "FONE1", 117, 21},   {"Celular", "CELULAR1", 139, 21}};
    }
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    for (const Coluna &c : colunas)
        cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), rotulo);
    // Takes the room the table leaves free: the last column ends at 139 + 21 = 160, and 161 + 29
    // reaches the rule's end at 190. The detail expression below must keep the same position and
    // width.
    if (layout == Layout::RLReportCompletaCPF)
        cabecalho.text({161, 0.5, 29, 5}, QStringLiteral("CPF / CNPJ"), rotulo);
    cabecalho.line({0, 5.8, 190, 5.8});

    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    // Fields are half a unit narrower than their headings, which keeps neighbouring values apart.
    for (const Coluna &c : colunas)
        detalhe.field({c.x, 0, c.largura - 0.5, 4.5}, QString::fromLatin1(c.campo), texto);
    if (layout == Layout::RLReportCompletaCPF)
        detalhe.expression({161, 0, 29, 4.5}, &TfRelClientes::DocumentoDoCliente, texto);
    adicionarTotalRegistros(bold(8));
}

QString TfRelClientes::DocumentoDoCliente(const Report::Context &linha)
{
    // Any value other than "F", an empty one included, shows the CNPJ.
    return linha.text(QStringLiteral("PF_PJ")) == QLatin1String("F") ? linha.text(QStringLiteral("CPF"))
                                                                      : linha.text(QStringLiteral("CNPJ"));
}
