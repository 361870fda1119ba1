(A | B)

A | B
