pub struct S;

pub(crate) struct S;

pub(self) struct S;

pub(super) struct S;

pub(in a::b) struct S;

crate struct S;

// In a tuple field, a group after `pub` that is no restriction is the field's type.
struct S(pub (u8, u16));

struct S(pub (crate::A));

struct S(pub(crate) u8);

struct S(crate::A);

// `$vis` fragments, empty or not, and a `$t:ty` fragment where a visibility could stand.
⟦pub⟧ struct S;

⟦⟧ struct S(⟦⟧ ⟦u8⟧);

// `$lt:lifetime` fragments keep their invisible delimiters around the Lifetime.
struct S<⟦'a⟧: ⟦'b⟧>(&⟦'a⟧ u8);

struct S(⟦u8⟧);
