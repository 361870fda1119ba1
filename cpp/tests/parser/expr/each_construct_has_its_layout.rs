1

true

-1

_

a::b::<T>

<T as Tr>::C

(1)

(1,)

()

[1, 2]

[0; N]

&raw const x

&raw mut x

&raw

x.0.1

x.f::<u8>(1)

S { a, b: 1, ..c }

S { 0: x, .. }

m!(a b)

x != y

{ let x = 1; x }

{ #![a] }

unsafe {}

const { 1 }

async move {}

'a: {}

if a {} else if b {} else {}

if x == S {}

if (S {}) {}

match x { A => 1, B | C if c => {} _ => 2 }

'a: loop { break 'a 1 }

while let Some(x) = y {}

for x in 0.. {}

continue 'a

return

|x, y: u8| x

static async move || 1

for<'a> |x: &'a u8| -> u8 { 1 }

| | ()

⟦a⟧

async
