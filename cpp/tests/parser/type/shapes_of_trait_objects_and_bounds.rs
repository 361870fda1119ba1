dyn Tr + Send + 'a

&dyn Tr

// Edition 2015: a type named `dyn`, and trait objects without `dyn`.
dyn

dyn<T>

Tr + Send

Tr +

'a + Tr

(Tr) + Send

for<'a> Tr<'a>

impl Tr + use<'a, T>

impl ?Sized

impl ~const Tr

impl (?Sized)

impl Fn() -> u8 + Send
