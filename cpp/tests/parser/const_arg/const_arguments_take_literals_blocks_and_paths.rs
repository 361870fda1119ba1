3

-1

true

{ N + 1 }

N

⟦1⟧

-x

N + 1

(1)
