pub struct S;

pub(crate) struct S;

pub(self) struct S;

pub(super) struct S;

pub(in a::b) struct S;

crate struct S;

struct S(pub (u8, u16));

struct S(pub (crate::A));

struct S(pub(crate) u8);

struct S(crate::A);

⟦pub⟧ struct S;

⟦⟧ struct S(⟦⟧ ⟦u8⟧);

struct S<⟦'a⟧: ⟦'b⟧>(&⟦'a⟧ u8);

struct S(⟦u8⟧);
