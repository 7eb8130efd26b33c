#pragma once

#include "core/FormBaseRelatorio.h"
// TfRelProdutosListagem, whose listings of the product report are built with these forms.
#include "products/registry/RelProdutosListagem.h"

// The report forms of the stock and product report screens. Each is built for one of its
// layouts, previewed once and freed.

// Daily stock history (ProductsReportsData::cdsProdutoEstoqueDia).
class TfRelProdutoEstoqueDia : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum Layout { RLSimples, RLReport_, RLSetor, RLReportSubSetor };
    explicit TfRelProdutoEstoqueDia(Layout layout, QObject *owner = nullptr);
};

// The daily counts with their entries (ProductsReportsData::cdsRelContaEstoqueDia).
class TfRelContagemEstoqueDia : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelContagemEstoqueDia(QObject *owner = nullptr);
    Report::Label *rlPeriodo = nullptr;
};

class TfRelProdutosEstoque : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum Layout { RLReport_, RLEstoqueResumido };
    explicit TfRelProdutosEstoque(Layout layout, QObject *owner = nullptr);
};

class TfRelProdutosSetor : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum Layout { RLReport_, RLSetorResumo, RLReportSubSetor };
    explicit TfRelProdutosSetor(Layout layout, QObject *owner = nullptr);
};

// Totals per sector, or per sector and sub-sector (ProductsReportsData::cdsSetorAgrupado).
class TfRelSetorAgrupado : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum Layout { RLReport_, RLReportSubSetor };
    explicit TfRelSetorAgrupado(Layout layout, QObject *owner = nullptr);
};

// Prices with the commercial discount: the three discount columns print only for a product
// that has one.
class TfRelProdutosListagemDesc_Com : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelProdutosListagemDesc_Com(QObject *owner = nullptr);
    Report::Label *rlTitulo = nullptr;
    Report::Label *rlDescricao = nullptr;
};

class TfRelProdutosConsumoMedio : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelProdutosConsumoMedio(QObject *owner = nullptr);
};

// Romaneio balance by storage address (ProductsReportsData::cdsRelProdutoEnderecoAgrupado).
class TfRelProdutoEnderecoAgrupado : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelProdutoEnderecoAgrupado(QObject *owner = nullptr);
};

// Romaneio balance by supplier and lot (ProductsReportsData::cdsRelProdutoAgrupadoLote).
class TfrmRelProdutoAgrupadoLote : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelProdutoAgrupadoLote(QObject *owner = nullptr);
};
