/*
 * Builds one of two carrier reports in the constructor, chosen by the layout argument. The listing
 * gets a column header, a one-line detail band and a record total, then returns early. Otherwise a
 * single tall detail band becomes a record sheet, filled line by line with caption and value
 * pairs. In both, the lambdas given to the bands take their values from the record context they
 * are called with, not while the layout is built.
 */
#include "core/RelTransportadora.h"

#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"

namespace {

QString comNumero(const Report::Context &c)
{
    const QString rua = c.text(QStringLiteral("ENDERECO")).trimmed();
    const QString numero = c.text(QStringLiteral("ENDERECONUM")).trimmed();
    // The comma is added only when there is a number, so a street without one prints alone.
    return numero.isEmpty() ? rua : rua + QStringLiteral(", ") + numero;
}

} // namespace

TfRelTransportadora::TfRelTransportadora(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelTransportadora"));
    adicionarTituloListagem(layout == Layout::Ficha ? QStringLiteral("Ficha de Transportadora")
                                                    : QStringLiteral("Listagem de Trnasportadora"));
    const TextStyle texto = plain(8);
    const TextStyle rotulo = bold(8);

    if (layout == Layout::Listagem) {
        struct Coluna
        {
            const char *titulo, *campo;
            double x, largura;
        };
        // These positions serve the header only; the detail fields below repeat the x values by
        // hand, so both must change together. Most detail boxes are 1 narrower than their column,
        // which keeps neighbouring texts apart: the ID column is 14 wide, its field 13.
        const Coluna colunas[] = {{"Código ID", "ID", 0, 14},
                                  {"Nome Fantasia", "NOMEFANTASIA", 14, 50},
                                  {"CNPJ / CPF", "", 64, 32},
                                  {"Telefone", "FONE1", 96, 24},
                                  {"Cidade", "", 120, 55},
                                  {"UF", "UF", 176, 14}};
        Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
        for (const Coluna &c : colunas)
            cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), rotulo);
        cabecalho.line({0, 5.8, 190, 5.8});
        Band &detalhe = RLReport.addBand(BandType::Detail, 5);
        detalhe.field({0, 0, 13, 5}, QStringLiteral("ID"), texto);
        detalhe.field({14, 0, 49, 5}, QStringLiteral("NOMEFANTASIA"), texto);
        detalhe.expression(
            {64, 0, 31, 5},
            [](const Context &c) {
                const QString cnpj = c.text(QStringLiteral("CNPJ")).trimmed();
                // CNPJ wins when both are filled; CPF is printed only if CNPJ is blank after
                // trimming.
                return cnpj.isEmpty() ? c.text(QStringLiteral("CPF")).trimmed() : cnpj;
            },
            texto);
        detalhe.field({96, 0, 23, 5}, QStringLiteral("FONE1"), texto);
        detalhe.expression(
            {120, 0, 55, 5},
            [](const Context &c) {
                // The city name is not read from the record here: its ID_MUNICIPIO is looked up in
                // the shared municipality dataset, which therefore has to hold the municipalities
                // when the report prints.
                return DMClient->cdsMunicipio
                    ->lookup(QStringLiteral("ID"), c.value(QStringLiteral("ID_MUNICIPIO")),
                             QStringLiteral("NOMEACENTUADO"))
                    .toString();
            },
            texto);
        detalhe.field({176, 0, 14, 5}, QStringLiteral("UF"), texto);
        adicionarTotalRegistros(rotulo);
        // Leaving here keeps the record sheet's band out of the listing.
        return;
    }

    Band &ficha = RLReport.addBand(BandType::Detail, 80);
    double y = 2;
    // Reads y by reference at the moment of the call, so pairs placed before the next "y += 6"
    // share a line. The capture is used only inside this constructor; what the band receives is
    // the computed rectangle and the value function.
    auto par = [&](double x, double larguraRotulo, double largura, const QString &caption,
                   std::function<QString(const Context &)> valor) {
        ficha.text({x, y, larguraRotulo, 5}, caption, rotulo);
        ficha.expression({x + larguraRotulo, y, largura, 5}, std::move(valor), texto);
    };
    auto campo = [](const char *nome) {
        // The name is copied into the returned lambda, which outlives this call to campo.
        return [n = QString::fromLatin1(nome)](const Context &c) { return c.text(n).trimmed(); };
    };
    par(0, 28, 30, QStringLiteral("Código ID :"), campo("ID"));
    y += 6;
    par(0, 28, 160, QStringLiteral("Nome Fantasia :"), campo("NOMEFANTASIA"));
    y += 6;
    par(0, 28, 160, QStringLiteral("Razão Social :"), campo("RAZAOSOCIAL"));
    y += 6;
    par(0, 28, 60, QStringLiteral("CNPJ :"), campo("CNPJ"));
    // The second pair starts at 95, clear of the first, which ends at 28 + 60 = 88.
    par(95, 20, 60, QStringLiteral("CPF :"), campo("CPF"));
    y += 6;
    par(0, 28, 60, QStringLiteral("Insc. Estadual :"), campo("INSESTADUAL"));
    par(95, 20, 60, QStringLiteral("Insc. Munic. :"), campo("INSMUNICIPAL"));
    y += 6;
    // Passes the function itself, since the address combines two fields and campo reads just one.
    par(0, 28, 160, QStringLiteral("Endereço :"), comNumero);
    y += 6;
    par(0, 28, 60, QStringLiteral("Complemento :"), campo("COMPLEMENTO"));
    par(95, 20, 60, QStringLiteral("Bairro :"), campo("BAIRRO"));
    y += 6;
    // Unlike the listing, the sheet reads the city name straight from the record, so its dataset
    // must supply NOMEACENTUADO.
    par(0, 28, 60, QStringLiteral("Cidade :"), campo("NOMEACENTUADO"));
    par(95, 20, 20, QStringLiteral("UF :"), campo("UF"));
    par(140, 12, 35, QStringLiteral("CEP :"), campo("CEP"));
    y += 6;
    par(0, 28, 60, QStringLiteral("Telefone :"), campo("FONE1"));
    par(95, 20, 60, QStringLiteral("Celular :"), campo("CELULAR1"));
    y += 6;
    par(0, 28, 60, QStringLiteral("Fax :"), campo("FAX1"));
    par(95, 20, 70, QStringLiteral("e-mail :"), campo("EMAIL1"));
    y += 6;
    par(0, 28, 160, QStringLiteral("Contatos :"), [](const Context &c) {
        QStringList nomes;
        for (const char *f : {"CONTATO1", "CONTATO2", "CONTATO3"}) {
            const QString n = c.text(QString::fromLatin1(f)).trimmed();
            // Blank contacts are skipped so that no stray commas appear: "Ana", "" and "Rui" print
            // as "Ana, Rui".
            if (!n.isEmpty())
                nomes << n;
        }
        return nomes.join(QStringLiteral(", "));
    });
    y += 6;
    par(0, 28, 160, QStringLiteral("Observações :"), campo("OBS1"));
    // After eleven steps of 6 from 2, y is 68, so the closing rule falls at 75, inside the band's
    // height of 80. Another line would move it to 81, past the band, unless the height grows too.
    ficha.line({0, y + 7, 190, y + 7});
}
