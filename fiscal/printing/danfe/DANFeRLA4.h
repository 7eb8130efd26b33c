/*
 * Declares the A4 report as one protected class that does the work and two thin public classes
 * that only choose the orientation. Drawing methods build bands and boxes, and the Preencher
 * methods share them through the member pointers. Those pointers start null, so whatever creates
 * an element has to run before anything that writes to it. Item text is kept apart from the
 * drawing, in rows indexed by the column enum.
 */
#pragma once

#include "fiscal/printing/danfe/DANFeRL.h"

#include <QStringList>
#include <array>

// The A4 DANFE: portrait and landscape share their boxes, fill steps, marks and rules and
// differ in sizes, a few titles and where the receipt stub goes.
class TfrlDANFeRLA4 : public TfrlDANFeRL
{
protected:
    // Protected, so an A4 report can be created only through a subclass. FPaisagem is const, which
    // means the orientation must be settled in the initialiser list and cannot change later.
    explicit TfrlDANFeRLA4(bool APaisagem);

    void RLNFeBeforePrint() override;

    void PreencherDadosIniciais();
    void AjustarAlturaLinhas();
    void PreencherDadosAdicionais();
    void PreencherCabecalho();
    void PreencherEmitente();
    void PreencherDestinatario();
    void PreencherImpostos();
    void PreencherISSQN();
    void PreencherTransporte();
    void PreencherEntrega();
    void PreencherRetirada();
    void PreencherFaturaReal();
    void PreencherDuplicatas();
    void AjustarTitulosItens();
    void DividirDadosAdicionais();
    void PreencherInfAdItem(int AItem);
    // APrint is a reference, so the handler can pass a decision back to its caller.
    void rlbItensBeforePrint(int AItem, bool &APrint);
    void rlbEmitenteBeforePrint(int APagina);

    int FNumItem = 0;
    QString FRecebemoDe;

private:
    // A pair of plain pointers to a box's heading and content. Copying a Caixa copies the
    // pointers, so both copies refer to the same labels.
    struct Caixa
    {
        Report::Label *titulo = nullptr;
        Report::Label *valor = nullptr;
    };
    // Values count up from 0, so cColunas equals the number of real columns, 18, and sizes the
    // arrays below. Add a new column before cColunas, never after it, and check every table that
    // follows this order.
    enum Coluna {
        cCodigo, cEAN, cDescricao, cNCM, cCST, cCFOP, cUnid, cQuant, cVUnit, cVTotal, cVDesc,
        cBCICMS, cVICMS, cBCST, cVST, cVIPI, cAICMS, cAIPI, cColunas
    };

    void desenhar();
    void aplicarFontes();
    Caixa caixa(Report::Band &ABand, const QRectF &AArea, const QString &ATitulo,
                Qt::Alignment AAlinhamento = Qt::AlignLeft);
    // Tag and size have no defaults and must be given by each caller; weight and alignment may be
    // left out.
    Report::Label &rotulo(Report::Band &ABand, const QRectF &AArea, const QString &ATexto,
                          int ATag, double ATamanho, bool ANegrito = false,
                          Qt::Alignment AAlinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    Report::Band &titulo(Report::BandType ATipo, const QString &ACabecalho, const QString &AVertical,
                         int ALinhas);
    Report::Label &tituloVertical(Report::Band &ABand, const QString &ATexto, double AAltura);
    void montarItens();
    QString celula(int AColuna, int AItem) const;

    const bool FPaisagem;
    double FLargura = 0;     // usable width of the page
    double FLinha = 0;       // one data row (AltLinhaComun)
    double FCorpoX = 0;      // where the body starts (after a landscape stub)
    double FCaixaX = 0;      // where a band's boxes start (after a landscape heading)
    QStringList FDadosAdicionais; // the hidden work memo
    // One entry per row, each with 18 texts addressed by Coluna.
    std::vector<std::array<QString, cColunas>> FItens;
    std::vector<QString> FInfAdItens;
    // Holds 19 slots for 18 columns, leaving room for a closing edge after the last one. The
    // braces start them all at zero.
    std::array<double, cColunas + 1> FColunaX{};
    // Every flag starts false, so a column counts as hidden until its flag is set.
    std::array<bool, cColunas> FColunaVisivel{};

    // From here on the raw pointers are null until assigned; test any that may not have been
    // created before using it.
    Report::Band *rlbCanhoto = nullptr;
    Report::Band *rlbDivisaoRecibo = nullptr;
    Report::Band *rlbEmitente = nullptr;
    Report::Band *rlbDestinatario = nullptr;
    Report::Band *rlbRetirada = nullptr;
    Report::Band *rlbEntrega = nullptr;
    Report::Band *rlbFatura = nullptr;
    Report::Band *rlbDuplicatas = nullptr;
    Report::Band *rlbImposto = nullptr;
    Report::Band *rlbTransportadora = nullptr;
    Report::Band *rlbCancelada = nullptr;
    Report::Band *rlbAvisoContingencia = nullptr;
    Report::Band *rlbCabecalhoItens = nullptr;
    Report::Band *rlbItens = nullptr;
    Report::Band *rlbInfAdItem = nullptr;
    Report::Band *rlbContinuacaoInfAdic = nullptr;
    Report::Band *rlbISSQN = nullptr;
    Report::Band *rlbDadosAdicionais = nullptr;

    Report::Picture *rliMarcaDagua = nullptr;
    Report::Picture *rliLogo = nullptr;
    Report::Label *rlmEmitente = nullptr;
    Report::Memo *rlmEndereco = nullptr;
    Report::Memo *rlmRecebemos = nullptr;
    Report::Label *rllResumo = nullptr;
    Report::Label *rllNumNF0 = nullptr, *rllSERIE0 = nullptr;
    Report::Label *rllNumNF1 = nullptr, *rllSERIE1 = nullptr;
    Report::Label *rllEntradaSaida = nullptr;
    Report::BarcodeBox *rlbCodigoBarras = nullptr;
    Report::BarcodeBox *rlbCodigoBarrasFS = nullptr;
    Report::Label *rllChave = nullptr;
    Report::Label *rllRecebemos = nullptr;
    Report::Label *rllConsulta = nullptr, *rllEndereco = nullptr, *rllSefaz = nullptr;
    Report::Label *rllMarca = nullptr;
    Caixa cxNatureza, cxProtocolo, cxIE, cxIEST, cxCNPJ;
    Caixa cxDestNome, cxDestCNPJ, cxDestEmissao, cxDestEndereco, cxDestBairro, cxDestCEP,
        cxDestSaida, cxDestMunicipio, cxDestFone, cxDestUF, cxDestIE, cxDestHora;
    // Both arrays have nine boxes, so one index range serves either; operator[] does not check it.
    std::array<Caixa, 9> cxRetirada{}, cxEntrega{};
    std::array<Caixa, 5> cxFatura{};
    // Grows at run time, unlike the fixed box arrays, with three labels in each entry.
    std::vector<std::array<Report::Label *, 3>> FDuplicatas;
    std::vector<std::array<Report::Label *, 3>> FTitulosDuplicatas;
    Report::Element *rlsDuplicatas = nullptr;
    Report::Label *rllTituloDuplicatas = nullptr;
    std::array<Caixa, 12> cxImposto{};
    std::vector<Report::Element *> FDivisoresImposto;
    std::array<Caixa, 10> cxTransp{};
    std::vector<std::array<Report::Label *, 6>> FVolumes;
    std::array<Caixa, 4> cxISSQN{};
    Report::Memo *rlmDadosAdicionais = nullptr;
    Report::Memo *rlmContinuacao = nullptr;
    Report::Label *rllHomologacao = nullptr;
    Report::Label *rllDataHoraImpressao = nullptr;
    Report::Label *rllSistema = nullptr;
    Report::Label *rllCancelada = nullptr;
    Report::Label *rllContingencia = nullptr;
    Report::Label *rllDadosContingencia = nullptr;
    Report::Label *rllCabecalhoItens = nullptr;
    std::array<Report::Label *, cColunas> FTitulosColunas{};
};

class TfrlDANFeRLRetrato : public TfrlDANFeRLA4
{
public:
    // False selects portrait.
    TfrlDANFeRLRetrato() : TfrlDANFeRLA4(false) {}
};

class TfrlDANFeRLPaisagem : public TfrlDANFeRLA4
{
public:
    // True selects landscape.
    TfrlDANFeRLPaisagem() : TfrlDANFeRLA4(true) {}
};
