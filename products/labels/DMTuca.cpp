/*
 * Prints labels on the printer described in an ini file. Each printing method follows the same
 * path: configure and activate TucaETQ, place texts and barcodes by position, print with the
 * configured copies and advance, deactivate. The layouts depend on the printer language, so
 * familiaPpl is asked only after the configuration has set Modelo. The test prints are also
 * offered to other code through DeviceHooks while the module lives.
 */
#include "products/labels/DMTuca.h"

#include "core/DeviceHooks.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "products/warehouse/WarehouseData.h"

// The constructor does not set this; the destructor clears it if it still points to the dying
// module.
TDMTuca *DMTuca = nullptr;

namespace {

const QString kSecaoImpEtiqueta = QStringLiteral("ConfiguracaoImpEtiqueta");

// Surrounding blanks are accepted, so " 12 " gives 12; an empty text or "12a" throws
// ConversionError.
int inteiroEstrito(const QString &valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
    return n;
}

// An index into one of the printer's lists of choices.
int indice(const QString &valor, int maximo)
{
    // The maximum is included: with 2, the texts "0" to "2" pass and "3" or "-1" throws.
    const int n = inteiroEstrito(valor);
    if (n < 0 || n > maximo)
        throw ConversionError(QStringLiteral("'%1' não é um valor válido").arg(valor));
    return n;
}

// The lenient counterpart: an unreadable text gives the default, while a readable "0" stays 0.
int inteiroOu(const QString &valor, int padrao)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    return ok ? n : padrao;
}

using E = TTucaETQ;

} // namespace

TDMTuca::TDMTuca(QObject *parent) : DataModule(QStringLiteral("DMTuca"), parent)
{
    xCaminho = ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini");
    // These lambdas capture this, so the destructor has to empty the hooks before the module is
    // gone.
    DeviceHooks::TesteEtqSimples = [this] { TesteEtqSimples(); };
    DeviceHooks::TesteEtqCarreiras3Colunas = [this] { TesteEtqCarreiras3Colunas(); };
    DeviceHooks::TesteEtqBloco = [this] { TesteEtqBloco(); };
}

TDMTuca::~TDMTuca()
{
    TucaETQ.Desativar();
    DeviceHooks::TesteEtqSimples = nullptr;
    DeviceHooks::TesteEtqCarreiras3Colunas = nullptr;
    DeviceHooks::TesteEtqBloco = nullptr;
    if (DMTuca == this)
        DMTuca = nullptr;
}

// Reads the ini file anew at each call, so changed settings count from the next print. DPI, model,
// temperature, speed and backfeed must be whole numbers; one that does not convert throws before
// Ativar is reached.
void TDMTuca::ConfigurarImpressoraEtiqueta()
{
    const IniFile ini(xCaminho);
    auto ler = [&](const char *chave) {
        return ini.readString(kSecaoImpEtiqueta, QLatin1String(chave));
    };
    const QString dpi = ler("DPI"), modelo = ler("MODELO"), porta = ler("PORTA"),
                  limpar = ler("LIMPARMEMORIA"), temperatura = ler("TEMPERATURA"),
                  velocidade = ler("VELOCIDADE"), backfeed = ler("BACKFEED");
    // Kept as text and converted only when printing, where an unreadable value falls back to 1
    // copy and advance 0 instead of throwing.
    sAVANCO = ler("AVANCO");
    sCOPIAS = ler("COPIAS");

    TucaETQ.Desativar();
    TucaETQ.DPI = E::TDPI(indice(dpi, 2));
    // A language number the component does not know is refused by it at activation.
    TucaETQ.Modelo = E::modeloDoNumero(inteiroEstrito(modelo));
    TucaETQ.Porta = porta;
    // Only the exact text "0" turns this off; an empty value leaves it on.
    TucaETQ.LimparMemoria = limpar != QLatin1String("0");
    TucaETQ.Temperatura = inteiroEstrito(temperatura);
    TucaETQ.Velocidade = inteiroEstrito(velocidade);
    TucaETQ.BackFeed = E::TBackFeed(indice(backfeed, 2));
    // The positions in the layouts below are therefore millimetres.
    TucaETQ.Unidade = E::etqMilimetros;
    TucaETQ.Ativar();
}

// Chooses between the two forms of ImprimirTexto: a numbered font with two multipliers for PPLA
// and PPLB, a named font with sizes for the others.
bool TDMTuca::familiaPpl() const
{
    return TucaETQ.Modelo == E::etqPpla || TucaETQ.Modelo == E::etqPplb;
}

int TDMTuca::copias() const
{
    return inteiroOu(sCOPIAS, 1);
}

int TDMTuca::avanco() const
{
    return inteiroOu(sAVANCO, 0);
}

void TDMTuca::ImprimirEtiquetaComCopiasEAvanco()
{
    TucaETQ.Imprimir(copias(), avanco());
}

// Places one label's content without printing it, so callers can use it for a single label or
// inside a block. The printer must already be configured.
void TDMTuca::etiquetaSimples(const QString &descricao, const QString &linha2,
                              const QString &codigo, const QString &preco, bool reversa)
{
    const bool ppl = familiaPpl();
    // Each call carries both forms of the font and uses one: the description is font 2 with
    // multipliers 2 and 2 on a PPL printer, font "0" at 60 by 60 elsewhere. Positions are given
    // vertical first, then horizontal.
    auto texto = [&](int fontePpl, int hPpl, int vPpl, const char *outra, int dots,
                     double v, double h, const QString &t, bool rev = false) {
        if (ppl)
            TucaETQ.ImprimirTexto(E::orNormal, fontePpl, hPpl, vPpl, v, h, t, 0, rev);
        else
            TucaETQ.ImprimirTexto(E::orNormal, QString::fromLatin1(outra), dots, dots, v, h, t,
                                  0, rev);
    };
    texto(2, 2, 2, "0", 60, 3, 3, descricao, reversa);
    texto(2, 2, 1, "0", 60, 8, 3, linha2);
    TucaETQ.ImprimirBarras(E::orNormal, E::barEAN13, 2, 2, 13, 5, codigo, 10, E::becSIM);
    texto(3, 3, 2, "A", 100, 18, 32, QStringLiteral("R$"));
    texto(3, 4, 4, "A", 120, 15, 50, preco);
}

void TDMTuca::TesteEtqSimples()
{
    ConfigurarImpressoraEtiqueta();
    etiquetaSimples(QStringLiteral("CAMISETA MALHA ALGODAO"), QStringLiteral("TAMANHO M AZUL"),
                    QStringLiteral("7891234567895"), QStringLiteral("39,90"), true);
    ImprimirEtiquetaComCopiasEAvanco();
    TucaETQ.Desativar();
}

void TDMTuca::TesteEtqCarreiras3Colunas()
{
    ConfigurarImpressoraEtiqueta();
    const bool ppl = familiaPpl();
    // Three columns 25 mm apart. All are placed before the single print call after the loop, so
    // they belong to one label row.
    for (double h : {3.0, 28.0, 53.0}) {
        if (ppl) {
            TucaETQ.ImprimirTexto(E::orNormal, 2, 1, 2, 2, h, QStringLiteral("BRINCO PRATA"));
            TucaETQ.ImprimirTexto(E::orNormal, 2, 1, 1, 6, h, QStringLiteral("REF 1020"));
        } else {
            TucaETQ.ImprimirTexto(E::orNormal, QStringLiteral("0"), 30, 40, 2, h,
                                  QStringLiteral("BRINCO PRATA"));
            TucaETQ.ImprimirTexto(E::orNormal, QStringLiteral("0"), 20, 20, 6, h,
                                  QStringLiteral("REF 1020"));
        }
        TucaETQ.ImprimirBarras(E::orNormal, E::barEAN13, 2, 2, 8, h,
                               QStringLiteral("7891234567895"), 10, E::becPadrao);
    }
    ImprimirEtiquetaComCopiasEAvanco();
    TucaETQ.Desativar();
}

void TDMTuca::TesteEtqBloco()
{
    ConfigurarImpressoraEtiqueta();
    struct Amostra
    {
        const char *descricao, *linha2, *codigo, *preco;
    };
    // EAN-13 ends in a check digit, and these codes carry matching ones. For 7891234567895 the odd
    // places sum to 36 and the even ones to 33, 36 + 3 × 33 = 135, and 5 brings it to 140. A
    // changed sample needs its digit worked out again.
    static const Amostra amostras[] = {
        {"CAMISETA MALHA ALGODAO", "TAMANHO M AZUL", "7891234567895", "39,90"},
        {"CALCA JEANS MASCULINA", "TAMANHO 42", "7890000000017", "129,90"},
        {"MEIA ESPORTIVA", "PACOTE COM 3", "7891000100103", "19,50"},
    };
    const bool ppl = familiaPpl();
    bool primeira = true;
    for (const Amostra &a : amostras) {
        TucaETQ.IniciarEtiqueta();
        // On a PPL printer only the first label gets the reversed description; on the others all
        // three do.
        etiquetaSimples(QString::fromLatin1(a.descricao), QString::fromLatin1(a.linha2),
                        QString::fromLatin1(a.codigo), QString::fromLatin1(a.preco),
                        ppl ? primeira : true);
        // The copies are given label by label here, which is why the closing Imprimir passes 1:
        // with three copies configured, each label carries 3 and the block is sent once.
        TucaETQ.FinalizarEtiqueta(copias(), avanco());
        primeira = false;
    }
    TucaETQ.Imprimir(1, avanco());
    TucaETQ.Desativar();
}

// Prints one label from the current record of cdsRelEtiquetaRomaneio. It does not open or move the
// dataset, so the caller has to place it on the wanted record first.
void TDMTuca::Modelo1ColunaEmpresaFornecedor()
{
    ConfigurarImpressoraEtiqueta();
    ClientDataSet *ds = warehouseData().cdsRelEtiquetaRomaneio;
    auto campo = [ds](const char *nome) { return ds->fieldByName(QLatin1String(nome))->asString(); };
    const bool ppl = familiaPpl();
    auto texto = [&](int fontePpl, int hPpl, int vPpl, const char *outra, int dots, double v,
                     double h, const QString &t, bool rev = false) {
        // A negative font number forces the named font on a PPL printer too; the balance below
        // uses this.
        if (ppl && fontePpl >= 0)
            TucaETQ.ImprimirTexto(E::orNormal, fontePpl, hPpl, vPpl, v, h, t, 0, rev);
        else
            TucaETQ.ImprimirTexto(E::orNormal, QString::fromLatin1(outra), dots, dots, v, h, t,
                                  0, rev);
    };
    // Lot "10" and sublot "2" give "10-2", used both in the text line and in the barcode.
    const QString lote = campo("NR_ARMAZ_LOTE") + QLatin1Char('-') + campo("NR_ARMAZ_SUBLOTE");
    texto(2, 2, 2, "0", 60, 3, 3, campo("NOMEFANTASIA"), true);
    // The long description goes under the barcode and the balance under the supplier, so
    // that no two texts print over each other.
    texto(2, 2, 2, "0", 60, 28, 3, campo("DESCRICAOLONGA"), true);
    texto(2, 2, 1, "0", 60, 8, 3,
          QStringLiteral("    ") + campo("NUMERO") + QLatin1Char('-') + campo("SERIE")
              + QStringLiteral("     ") + lote + QStringLiteral("     ") + campo("DESCRICAO"));
    texto(3, 3, 2, "A", 100, 18, 32, campo("NOMEFORNECEDOR"));
    texto(-1, 0, 0, "A", 100, 36, 32, campo("SALDO"));
    texto(3, 4, 4, "A", 120, 15, 50,
          QStringLiteral("Largura:") + campo("LARGURA") + QStringLiteral(" Comprimento: ")
              + campo("COMPRIMENTO") + QStringLiteral(" Cor: ") + campo("COR"));
    // The batch text holds a hyphen, which EAN-13 cannot carry.
    TucaETQ.ImprimirBarras(E::orNormal, E::barCODE128, 2, 2, 13, 5, lote, 10, E::becSIM);
    ImprimirEtiquetaComCopiasEAvanco();
    TucaETQ.Desativar();
}
