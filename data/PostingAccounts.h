#pragma once

// The chart-of-accounts ids that the general settings fix for the automatic postings (sales,
// service orders, receivables, payables, returned cheques). The main client data module
// (TDMClient) is one; a file that needs only these (and the session) includes this header,
// not the module's, and reaches them through postingAccounts().
class PostingAccounts
{
public:
    PostingAccounts(const PostingAccounts &) = delete;
    PostingAccounts &operator=(const PostingAccounts &) = delete;

    // Each answers its account id; when the settings fix none it tells the user and ends the
    // calling action silently, so the caller never posts to account 0.
    virtual int RetornaIDFixoPlanoConta_Cheque_Dev_Pagto() = 0;
    virtual int RetornaIDFixoPlanoConta_Conta_Pagar() = 0;
    virtual int RetornaIDFixoPlanoConta_Conta_Receber() = 0;
    virtual int RetornaIDFixoPlanoConta_Venda_A_Prazo() = 0;
    virtual int RetornaIDFixoPlanoConta_Venda_A_Vista() = 0;
    virtual int RetornaIDFixoPlanoConta_OS() = 0;

protected:
    PostingAccounts() = default;
    ~PostingAccounts() = default;
};

// The fixed accounts of the main client data module, made at start with it (the test fixture
// makes one per case). Reaching them before the module is made is a programming error.
PostingAccounts &postingAccounts();
