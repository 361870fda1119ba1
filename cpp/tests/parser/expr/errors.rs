// (empty input)

1 +

struct

#x

#[a]

1 2

(1 2)

f(1 2)

[1 2]

[1; 2; 3]

S { a b }

S { + }

x.

x."a"

x.1e5

x.f::<u8>

|x y| x

|x| -> u8 x

a as

if a

if a {} else x

match x { A => 1 B => 2 }

match x { A 1 }

match x

for x v {}

let

let x 1

'a: x

x ... y

..=

{ a b }

{ let x = 1 }

{ fn f() }

{ use a }

{ , }

unsafe x

static x
