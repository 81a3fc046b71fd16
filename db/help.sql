-- Help topics shown by "Ajuda do Sistema" (rows with PRODUTO 'VIDEO').

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (1, 'VIDEO', 1, 'Primeiro acesso',
'Na primeira vez que o programa é aberto, entre com o usuário DRAVUNE e a senha padrão mostrada no botão de ajuda da tela de entrada.

Depois de entrar:
1. Abra Cadastros > Cadastro da Empresa e informe o nome, endereço, cidade, estado, CNPJ e telefone da locadora. Esses dados saem nos cupons, recibos, contratos e relatórios.
2. Abra Cadastros > Manutenção de Senha, troque a senha do usuário DRAVUNE e cadastre um usuário para cada operador. Master "S" dá acesso às funções de supervisor; "B" impede o fechamento de vendas.
3. Cadastre os tipos, gêneros e as tabelas de preço de locação antes de cadastrar os filmes.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (2, 'VIDEO', 2, 'Teclas de função',
'F2 abre a calculadora e F3 abre o calendário em todas as telas que não usam essas teclas.

As telas de locação, devolução, venda e contas a pagar têm teclas próprias, mostradas nos botões, por exemplo "[F3] Incluir" e "[F8] Retornar".

Enter passa para o próximo campo nas telas de cadastro.
As datas são digitadas no formato DD/MM/AA e os valores com vírgula decimal (o ponto digitado vira vírgula).');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (3, 'VIDEO', 3, 'Locação',
'Use o botão Locação ou o menu Locação > Virod.

1. Informe o código do cliente ou procure pelo nome (ou pelo nome de um dependente). Clientes bloqueados não podem locar. O saldo da conta corrente e os filmes ainda em poder do cliente são mostrados.
2. Informe o código de cada cópia ou procure pelo nome do filme (F6). O preço vem da tabela de preço da cópia ou da promoção, e a data de devolução é calculada pelos dias da tabela, pulando um dia não cobrado.
3. [F3] inclui a cópia no carrinho; [F5] confirma a locação e abre o fechamento, onde são informados o desconto, o acréscimo e a forma de pagamento.
4. Locações lançadas na conta do cliente respeitam o limite de crédito do cadastro.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (4, 'VIDEO', 4, 'Devolução',
'Use o botão Devolução.

Informe o cliente: aparecem as cópias que ele tem em locação, com os dias de atraso (a partir do dia seguinte ao da devolução prevista, sem contar os dias da tabela de domingos e feriados) e a multa de cada uma.

Marque as cópias devolvidas e confirme. No pagamento informe o desconto e o valor recebido; a diferença fica na conta corrente do cliente. As cópias voltam a ficar disponíveis e o cupom de devolução é impresso.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (5, 'VIDEO', 5, 'Cancelamento de locação',
'Menu Locação > Cancelamento de Locação, com senha de supervisor.

Informe o número de controle impresso no cupom. A locação é cancelada inteira: as cópias voltam a ficar disponíveis, os registros da locação e do caixa são apagados e o que foi lançado na conta do cliente é estornado.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (6, 'VIDEO', 6, 'Cadastro de clientes',
'Menu Cadastros > Cadastro de Clientes ou o botão Clientes.

Digite o código e tecle Enter: um código novo pergunta se deve ser cadastrado. O CPF ou CNPJ é conferido pelos dígitos verificadores. Podem ser informados até cinco dependentes, que também podem locar em nome do titular.

O limite de crédito vale para as locações e vendas lançadas na conta corrente. Um cliente bloqueado não pode locar. A foto do cliente é uma imagem JPG gravada na pasta imagens.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (7, 'VIDEO', 7, 'Cadastro de filmes',
'Menu Cadastros > Cadastro [Filmes/DVD/CD/Games], somente supervisor.

Cada cópia tem seu próprio código (até 14 caracteres), o tipo, o gênero e a tabela de preço de locação, que define o valor e os dias para devolução. A situação da cópia é "Disponivel" ou "Locado". A capa é uma imagem JPG gravada na pasta imagens com o código da cópia como nome.

As etiquetas com código de barras são impressas em Relatórios > Etiquetas Codigo de Barra.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (8, 'VIDEO', 8, 'Tabelas e feriados',
'Em Cadastros ficam as tabelas de tipos (CD, DVD, games, livros), de gêneros, de preços de locação (valor e dias para devolução) e de domingos e feriados.

Quando a data de devolução cair num dia da tabela de domingos e feriados, ela passa para o dia seguinte. Esses dias também não contam como atraso.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (9, 'VIDEO', 9, 'Promoções',
'Botões de promoção:
- Tabela de promoção: um valor promocional para todas as cópias ou só para as cópias listadas.
- Promoções por número de locações: ao atingir o número de locações configurado, o cliente recebe o aviso da promoção, que pode ser concedida no balcão.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (10, 'VIDEO', 10, 'Caixa da locação',
'Relatórios > Relatório/Fechamento do Caixa, ou o botão Caixa.

Informe o período: o relatório lista os lançamentos do caixa da locação em ordem de controle, com os valores à vista, ticket, cartão de crédito, cartão de débito, a pagar (na conta do cliente), recebido em conta corrente e descontos, e os totais de cada coluna.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (11, 'VIDEO', 11, 'Módulo de vendas',
'O botão Vendas abre o módulo da loja.

Antes de vender, abra o caixa informando o valor inicial (troco). Na tela de venda digite o código do produto, use a busca por nome, o leitor de código de barras ou a etiqueta da balança. [F5] fecha a venda: informe o desconto e a forma de pagamento (dinheiro, cartão de débito ou conta corrente do cliente). O estoque é baixado e o cupom é impresso.

No fim do dia feche o caixa e imprima o relatório de fechamento.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (12, 'VIDEO', 12, 'Conta corrente',
'Menu C. Receber > Contas a Receber.

Cada cliente tem uma conta corrente com débitos (locações e vendas a prazo, multas) e créditos (pagamentos, descontos). O saldo negativo é o valor que o cliente deve. Um pagamento gera um recibo em duas vias e entra no caixa da locação como recebido em conta corrente. Lançamentos só são apagados com senha de supervisor.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (13, 'VIDEO', 13, 'Contas a pagar',
'Menu C. Pagar.

Cadastre os títulos a pagar (duplicatas) com fornecedor, emissão, vencimento e valor. A baixa registra o pagamento com juros. As listagens mostram os títulos emitidos, baixados, por período e por fornecedor; a ficha de movimento mostra o extrato de um fornecedor.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (14, 'VIDEO', 14, 'Impressoras e cupons',
'O botão Configuração do cupom define onde saem os cupons de locação e devolução: visualizar na tela, não imprimir, uma impressora instalada ou uma porta (LPT ou COM).

Os recibos saem conforme o tipo de impressora do módulo de venda. O tamanho da fonte da visualização e da impressão vem da mesma configuração. As mensagens do rodapé dos cupons também são editadas ali.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (15, 'VIDEO', 15, 'Rede e servidor',
'Setup > Configuração de Rede: informe o endereço do servidor onde está o banco de dados. Deixe em branco para usar o banco deste computador.

O programa precisa ser reiniciado para usar o novo endereço. Se o servidor não responder, escolha Abortar para sair ou Conectar para abrir o banco deste computador.');

INSERT INTO AJUDA (ID, PRODUTO, LINHA, TOPICO, HISTORICO) VALUES (16, 'VIDEO', 16, 'Cópia de segurança',
'Faça cópia de segurança do banco de dados todos os dias, com o aplicativo de backup instalado junto com o programa, e guarde a cópia fora do computador.

O comando Setup > Inicializar todos os arquivos apaga os filmes, os clientes ou os históricos escolhidos e não pode ser desfeito.');
