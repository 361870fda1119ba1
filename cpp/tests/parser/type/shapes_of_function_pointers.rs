fn()

fn(u8) -> !

unsafe extern "C" fn(a: u8, ...)

extern fn(_: u8, #[a] args: ...)

for<'a> fn(&'a u8)
