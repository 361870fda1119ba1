// (empty input)

if

- x

...

0..=

{ a }

(a b)

S { a b }

S { .., a }

ref 1

x @

A || B

<T>
