/*
 * Builds the card of a customer as one tall detail band. The constructor goes down the band with a
 * RegistrySheet: pair() places a caption with its value, and nextLine() moves on to the next line,
 * so the order of the calls is the printed order. Values come from a field name or, where they
 * must be composed, from a function run on the report's row.
 */
#include "customers/registry/RelFichaCliente.h"

#include "core/RegistrySheet.h"
#include "customers/reports/DMRelClient.h"

#include <QRegularExpression>

namespace {

// The two numbers of a kind, those with a digit, joined by " / ".
std::function<QString(const Report::Context &)> numeros(const char *primeiro, const char *segundo)
{
    // The field names are copied into the lambda as strings, because it runs later, when the
    // report reads the row.
    return [a = QString::fromLatin1(primeiro),
            b = QString::fromLatin1(segundo)](const Report::Context &c) {
        // A number without any digit, such as an empty mask "( ) -", is dropped, so a lone number
        // prints without the separator and two empty ones print nothing.
        return QStringList{c.text(a).trimmed(), c.text(b).trimmed()}
            .filter(QRegularExpression(QStringLiteral("\\d")))
            .join(QStringLiteral(" / "));
    };
}

} // namespace

TfRelFichaCliente::TfRelFichaCliente(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelFichaCliente"));
    // DMRelClient is used without a check, so it must exist before this report is built.
    setDataSet(DMRelClient->cdsRelClientes);
    adicionarTituloListagem(QStringLiteral("Ficha de Clientes"));

    // All thirteen lines and the closing rule share this fixed height; check it when adding a
    // line.
    Band &ficha = RLReport.addBand(BandType::Detail, 75);
    RegistrySheet f(ficha);
    f.pair(0, 28, 30, QStringLiteral("Código :"), "ID");
    f.pair(95, 28, 60, QStringLiteral("Tipo Pessoa :"), [](const Context &c) {
        // Only "J" prints as a company; any other value, an empty one included, prints as a
        // person.
        return c.text(QStringLiteral("PF_PJ")) == QLatin1String("J") ? QStringLiteral("Jurídica")
                                                                     : QStringLiteral("Física");
    });
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Nome / Fantasia :"), "NOME");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Razão Social :"), "RAZAO");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Endereço :"), RegistrySheet::enderecoComNumero);
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Complemento :"), "COMPLEMENTO");
    f.pair(95, 20, 70, QStringLiteral("Bairro :"), "BAIRRO");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Cidade :"), "NOMEACENTUADO");
    f.pair(95, 20, 20, QStringLiteral("UF :"), "UF");
    f.pair(140, 12, 35, QStringLiteral("CEP :"), "CEP");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("CPF :"), "CPF");
    f.pair(95, 20, 70, QStringLiteral("CNPJ :"), "CNPJ");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("RG :"), "RG");
    f.pair(95, 20, 70, QStringLiteral("Insc.Est. :"), "IE");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Dt.Nascimento :"), "DTNASCIMENTO");
    f.pair(95, 30, 60, QStringLiteral("Local Nascimento :"), "LOCALNASCIMENTO");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Telefone :"), numeros("FONE1", "FONE2"));
    f.pair(95, 20, 70, QStringLiteral("Celular :"), numeros("CELULAR1", "CELULAR2"));
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Sexo :"), "SEXO");
    f.pair(95, 25, 60, QStringLiteral("Estado Civil :"), "ESTCIVIL");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Conjuge :"), "CONJUGE");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Pai :"), "PAIDIZ");
    f.pair(95, 20, 75, QStringLiteral("Mãe :"), "MAEDIZ");
    // No nextLine() follows the last pair, so f.y() is still that line's position and the rule is
    // drawn 7 units below it.
    ficha.line({0, f.y() + 7, 190, f.y() + 7});
}
