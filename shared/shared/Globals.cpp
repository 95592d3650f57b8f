/*
 * Defines the storage behind the shared pointers; each is null until other code assigns it, so
 * check the order of use.
 */
#include "shared/Globals.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;
TF_Erro* F_Erro = nullptr;
TDataModule_Library* DataModule_Library = nullptr;
TF_SolicitacaoCompraLote* F_SolicitacaoCompraLote = nullptr;
